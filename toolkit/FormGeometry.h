#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Outer (frame) versus client geometry of top-level windows.
//
// A form's Left and Top are its frame's position, which is what Qt's pos()
// and move() use for windows. Its Width and Height are outer sizes, while
// Qt's size(), resize() and minimum sizes are those of the client area. The
// two differ by the frame, which Qt knows only once the platform reports
// it: platforms that decorate windows themselves (offscreen) know it as soon
// as a native window exists, while under X11 the window manager tells it
// only after the window is mapped.
//
// Asking never creates the window's own native window: once that exists,
// Qt's move() on a hidden window places its client area instead of its
// frame. A frame not reported yet is the one expected: that of a hidden probe
// window of the same kind (exact where the platform draws frames), else the
// frame last reported for a window of the same kind, else another shown
// window's, else none.
QMargins frameMargins(QWidget *window);

// Whether the platform has reported the window's real frame.
bool frameReported(QWidget *window);

int outerWidth(QWidget *window);
// The frame's rectangle on the screen. QWidget::frameGeometry() catches up
// with a newly reported frame only at the window's next move.
QRect outerGeometry(QWidget *window);
int outerHeight(QWidget *window);
QSize outerSize(QWidget *window);

// Resizes the window so that its outer size becomes the given one.
void setOuterSize(QWidget *window, int width, int height);

// Moves the window so that its frame's top-left corner is at topLeft, with
// the frame reported or, until then, expected.
void moveFrame(QWidget *window, const QPoint &topLeft);
