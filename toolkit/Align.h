#pragma once

#include <QObject>

class QRect;
class QSize;
class QWidget;

namespace AlignTypes {
Q_NAMESPACE

// Alignment of a child to its parent. The parent's area is handed out in
// this order: top-aligned children from the top edge down, bottom-aligned
// ones from the bottom edge up, each across the width that is left; then
// left- and right-aligned ones across the height that is left; a
// client-aligned child takes what remains. Children of one kind stack in
// child order. An aligned child keeps its own height (top, bottom) or width
// (left, right), and keeps its place when the parent is resized.
enum TAlign : quint8 { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)
} // namespace AlignTypes

using AlignTypes::TAlign;
using enum AlignTypes::TAlign;

void setAlign(QWidget *control, TAlign align);
TAlign align(const QWidget *control);

// Sets a control's bounds; an aligned control then goes back to its strip
// at once, keeping only the size its alignment leaves it (Qt holds back
// the resize event of a widget whose window is not shown yet).
void setBounds(QWidget *control, const QRect &bounds);

// Resizes a window's client area. Qt holds back the resize event of a hidden
// window until it is shown; this lays out the aligned children at once, so
// that a layout computed before the window is shown sees them in place.
void setClientSize(QWidget *window, const QSize &size);

// The client area of a form: a main window's central widget, or the widget
// itself when it has none.
QWidget *clientArea(QWidget *form);
