#pragma once

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace AnchorKinds {
Q_NAMESPACE
enum TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)
} // namespace AnchorKinds
Q_DECLARE_OPERATORS_FOR_FLAGS(AnchorKinds::TAnchors)

using AnchorKinds::TAnchorKind;
using AnchorKinds::TAnchors;
using enum AnchorKinds::TAnchorKind;

// Anchors keep a child's distances to its parent's edges when the parent is
// resized: with both horizontal anchors the child stretches, with only the
// right one it keeps its distance to the right edge, with neither it keeps
// its centre at the same proportion of the parent's width; the same holds
// vertically. The distances are those of the moment the anchors are set or
// the child is moved or resized by code.
void setAnchors(QWidget *control, TAnchors anchors);
TAnchors anchors(const QWidget *control);

// Sizes a window's client area to fit its children once: their bounding
// box plus, on the right and bottom, the margin they keep at the left and
// top.
void autoSizeOnce(QWidget *client);
