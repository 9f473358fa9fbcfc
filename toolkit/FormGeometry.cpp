#include "FormGeometry.h"

#include <QHash>
#include <QWidget>
#include <QWindow>

namespace {

QHash<int, QMargins> &learnedFrames()
{
    static QHash<int, QMargins> frames;
    return frames;
}

int frameKind(const QWidget *window)
{
    return int(window->windowType());
}

} // namespace

QMargins frameMargins(QWidget *window)
{
    if (!window || !window->isWindow())
        return {};
    window->winId(); // creates the native window
    const QMargins margins = window->windowHandle()->frameMargins();
    // A shown window's frame is final, even a frameless one; a hidden
    // window with no frame yet may simply not have been told.
    if (window->isVisible() || !margins.isNull()) {
        learnedFrames().insert(frameKind(window), margins);
        return margins;
    }
    return learnedFrames().value(frameKind(window));
}

int outerWidth(QWidget *window)
{
    return outerSize(window).width();
}

int outerHeight(QWidget *window)
{
    return outerSize(window).height();
}

QSize outerSize(QWidget *window)
{
    const QMargins m = frameMargins(window);
    return window->size().grownBy(m);
}

void setOuterSize(QWidget *window, int width, int height)
{
    const QMargins m = frameMargins(window);
    window->resize(qMax(0, width - m.left() - m.right()), qMax(0, height - m.top() - m.bottom()));
}
