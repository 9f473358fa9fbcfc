#pragma once

// Under Wayland a program may neither place its own top-level windows nor
// keep one above another, and the popups rely on both. When the session also
// offers XWayland (DISPLAY set next to WAYLAND_DISPLAY), this asks Qt for its
// X11 platform instead. A QT_QPA_PLATFORM the user set is left alone. Call
// before the application object is created.
void preferXWaylandInWaylandSession();
