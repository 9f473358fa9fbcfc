#pragma once

#include <QtGlobal>

// The window icon at the sizes a caption bar and a task bar show, decoded
// from the icon theme's PNGs when the program is built: premultiplied ARGB32
// words, one row after another. Handed to the window system as they are,
// they cost no image reader and no decoding before the first window.
struct WindowIconPixels
{
    int size;
    const quint32 *argb;
};

extern const WindowIconPixels windowIconPixels[];
extern const int windowIconPixelsCount;
