#pragma once

#include <QString>

// Whether the window systems Qt is about to try have a display to show the
// windows on, asked before the application object exists. Qt ends a program
// whose platform cannot reach its display with an abort (a core file and
// the advice to reinstall), and without a platform chosen it tries Wayland
// and then X11 in a Wayland session: only the answers of both say that no
// display can be used.
//
// The platforms are those of -platform or QT_QPA_PLATFORM, else Qt's own
// choice; X11 is asked with a connection to the display of -display or
// DISPLAY, Wayland with one to the compositor's socket (WAYLAND_DISPLAY,
// else wayland-0, in XDG_RUNTIME_DIR unless it is a path). Platforms of
// other kinds (offscreen, vnc...) are taken as usable.
//
// Returns an empty string when a display answers, else the sentence naming
// each display tried and why it cannot be used. argc and argv are the
// command line Qt will read.
QString unusableDisplays(int argc, char *argv[]);
