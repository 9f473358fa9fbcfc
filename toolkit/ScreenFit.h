#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where windows go on a screen, worked out from rectangles alone.

// The top-left corner that puts a frame whole on an area, moved no further
// than it must. A frame bigger than the area keeps its top-left corner on
// it: the caption bar, where the window is taken hold of, starts there.
QPoint keptOnArea(const QRect &frame, const QRect &area);

// A window's size for showing a page tall enough to read in a work area:
// four fifths of the area's height, and as wide as three quarters of that
// height, within nine tenths of the area's width.
QSize pageSize(const QSize &workArea);
