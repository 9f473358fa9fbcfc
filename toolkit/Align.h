#pragma once

class QSize;
class QWidget;

// Alignment of a child to an edge of its parent. alTop places the child at
// the parent's top edge across its full width and keeps it there when the
// parent is resized; its height stays its own. Several top-aligned children
// stack in child order.
enum TAlign { alNone, alTop };

void setAlign(QWidget *control, TAlign align);
TAlign align(const QWidget *control);

// Resizes a window's client area. Qt holds back the resize event of a hidden
// window until it is shown; this lays out the aligned children at once, so
// that a layout computed before the window is shown sees them in place.
void setClientSize(QWidget *window, const QSize &size);

// The client area of a form: a main window's central widget, or the widget
// itself when it has none.
QWidget *clientArea(QWidget *form);
