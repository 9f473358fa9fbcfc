#pragma once

#include <QObject>

class QWidget;

// Limits on a control's size in pixels; 0 leaves a limit open. A stored
// definition sets each field on its own ("Constraints.MinWidth").
struct TSizeConstraints
{
    Q_GADGET
    Q_PROPERTY(int MinWidth MEMBER MinWidth)
    Q_PROPERTY(int MinHeight MEMBER MinHeight)
    Q_PROPERTY(int MaxWidth MEMBER MaxWidth)
    Q_PROPERTY(int MaxHeight MEMBER MaxHeight)

public:
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;

    friend bool operator==(const TSizeConstraints &, const TSizeConstraints &) = default;
};

// The control's minimum and maximum size are its constraints: Qt keeps
// every later resize, aligned or not, within them, and a control outside
// new limits is resized into them at once.
void setConstraints(QWidget *control, const TSizeConstraints &constraints);
TSizeConstraints constraints(const QWidget *control);
