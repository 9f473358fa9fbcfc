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

QMargins frameMargins(const QWidget *window)
{
    if (!window || !window->isWindow())
        return {};
    if (window->isVisible() && window->windowHandle()) {
        const QMargins margins = window->windowHandle()->frameMargins();
        learnedFrames().insert(frameKind(window), margins);
        return margins;
    }
    return learnedFrames().value(frameKind(window));
}

int outerWidth(const QWidget *window)
{
    return outerSize(window).width();
}

int outerHeight(const QWidget *window)
{
    return outerSize(window).height();
}

QSize outerSize(const QWidget *window)
{
    const QMargins m = frameMargins(window);
    return window->size().grownBy(m);
}

void setOuterSize(QWidget *window, int width, int height)
{
    const QMargins m = frameMargins(window);
    window->resize(qMax(0, width - m.left() - m.right()), qMax(0, height - m.top() - m.bottom()));
}
