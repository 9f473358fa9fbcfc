/*
 * Computes window placement and size from rectangles with integer arithmetic, without asking any
 * screen.
 */
#include "ScreenFit.h"

#include <algorithm>

QPoint keptOnArea(const QRect &frame, const QRect &area)
{
    // The max with area.left() is applied last, so a frame wider than the area ends at its left
    // edge; a 300-wide frame at x 1800 on a 1920 area moves to 1620.
    const int x = std::max(std::min(frame.left(), area.left() + area.width() - frame.width()),
                           area.left());
    const int y = std::max(std::min(frame.top(), area.top() + area.height() - frame.height()),
                           area.top());
    return QPoint(x, y);
}

QSize pageSize(const QSize &workArea)
{
    // For a 1920x1080 work area: min(1728, 810) by 864, giving 810x864.
    return QSize(std::min(workArea.width() * 9 / 10, workArea.height() * 3 / 4),
                 workArea.height() * 4 / 5);
}
