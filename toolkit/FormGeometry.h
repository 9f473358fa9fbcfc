#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

// Outer (frame) versus client geometry of top-level windows.
//
// A form's Left and Top are its frame's position, which is what Qt's pos()
// and move() use for windows. Its Width and Height are outer sizes, while
// Qt's size(), resize() and minimum sizes are those of the client area. The
// two differ by the window manager's frame, which Qt knows only once the
// platform reports it. Asking creates the window's native handle, which is
// enough for platforms that decorate windows themselves (offscreen gives
// every framed window 2 pixels each side). Under X11 the window manager
// tells the frame only after mapping; until then we use the frame last seen
// on a window of the same kind (tool windows and normal windows differ),
// else that of another shown window, or none before any has been shown.
QMargins frameMargins(QWidget *window);

int outerWidth(QWidget *window);
int outerHeight(QWidget *window);
QSize outerSize(QWidget *window);

// Resizes the window so that its outer size becomes the given one.
void setOuterSize(QWidget *window, int width, int height);
