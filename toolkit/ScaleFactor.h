#pragma once

class QString;

// QT_SCALE_FACTOR scales every window by the factor given. Qt takes any
// number it can read, and a factor that is not positive and finite (-1, 0,
// nan, inf) makes the first paint of a window with text fail deep inside
// the backing store. Such a factor is dropped, so the program runs at the
// factor 1 as it does without one, and one warning line says so.
//
// Call before the application object is created. Returns the warning, or
// an empty string when the factor is usable or not set.
QString dropUnusableScaleFactor();
