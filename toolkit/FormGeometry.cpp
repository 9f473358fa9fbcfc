#include "FormGeometry.h"

#include <QApplication>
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
    // Under X11 even a shown window may not have been told its frame yet:
    // only a frame actually reported counts.
    if (!margins.isNull()) {
        learnedFrames().insert(frameKind(window), margins);
        return margins;
    }
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (learnedFrames().contains(frameKind(window)))
        return learnedFrames().value(frameKind(window));
    // No window of this kind has shown a frame yet: another shown window's
    // (usually the main window's) is a closer guess than none.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other != window && other->isVisible() && other->windowHandle()) {
            const QMargins seen = other->windowHandle()->frameMargins();
            if (!seen.isNull())
                return seen;
        }
    }
    return {};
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
