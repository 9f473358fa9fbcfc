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
// window has been shown (under X11 the manager tells it after mapping).
// Until then we use the frame last seen on a shown window of the same kind
// (tool windows and normal windows have different frames), or no frame at
// all when none has been shown yet. Offscreen, frames are whatever the
// platform plugin reports.
QMargins frameMargins(const QWidget *window);

int outerWidth(const QWidget *window);
int outerHeight(const QWidget *window);
QSize outerSize(const QWidget *window);

// Resizes the window so that its outer size becomes the given one.
void setOuterSize(QWidget *window, int width, int height);
