/*
 * Translates between TSizeConstraints, where 0 leaves a limit open, and a widget's minimum and
 * maximum size, where QWIDGETSIZE_MAX marks an open maximum.
 */
#include "SizeConstraints.h"

#include <QWidget>

namespace {

int openAsMaximum(int limit)
{
    // A negative limit counts as open too: -5 gives QWIDGETSIZE_MAX.
    return limit > 0 ? limit : QWIDGETSIZE_MAX;
}

int maximumAsLimit(int maximum)
{
    return maximum >= QWIDGETSIZE_MAX ? 0 : maximum;
}

} // namespace

void setConstraints(QWidget *control, const TSizeConstraints &constraints)
{
    // Negative minimums are clamped to 0, the smallest minimum Qt takes.
    control->setMinimumSize(qMax(constraints.MinWidth, 0), qMax(constraints.MinHeight, 0));
    control->setMaximumSize(openAsMaximum(constraints.MaxWidth),
                            openAsMaximum(constraints.MaxHeight));
}

TSizeConstraints constraints(const QWidget *control)
{
    return {control->minimumWidth(), control->minimumHeight(),
            maximumAsLimit(control->maximumWidth()), maximumAsLimit(control->maximumHeight())};
}
