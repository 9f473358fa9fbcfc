#include "FormGeometry.h"

#include <QApplication>
#include <QHash>
#include <QWidget>
#include <QWindow>

#include "XServerQuery.h"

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

QMargins reportedFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    if (!handle || !handle->handle())
        return {};
    // The window manager's own word (_NET_FRAME_EXTENTS) where it has given
    // one. Qt works its margins out of the frame window's geometry and
    // keeps them until the window next moves or changes size, so they lag
    // while the window manager fits the frame to a window that changed size
    // (a message box laid out as it is shown: they even come out negative)
    // and miss the borders it drops after a maximise's resize.
    if (XServerQuery::available()) {
        if (const auto extents = XServerQuery::frameExtents(window)) {
            const qreal ratio = handle->devicePixelRatio();
            return QMargins(qRound(extents->left() / ratio), qRound(extents->top() / ratio),
                            qRound(extents->right() / ratio), qRound(extents->bottom() / ratio));
        }
    }
    // Under X11 even a shown window may not have been told its frame yet.
    const QMargins margins = handle->frameMargins();
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return {};
    return margins;
}

// The frame a hidden native window with these flags gets at once: the real
// one on platforms that draw frames themselves, none under a window manager.
QMargins probedFrame(Qt::WindowFlags flags)
{
    static QHash<int, QMargins> probed;
    const auto key = int(flags);
    if (!probed.contains(key)) {
        QWindow probe;
        probe.setFlags(flags);
        probe.create();
        probed.insert(key, probe.frameMargins());
    }
    return probed.value(key);
}

} // namespace

QMargins frameMargins(QWidget *window)
{
    if (!window || !window->isWindow())
        return {};
    const QMargins reported = reportedFrame(window);
    if (!reported.isNull()) {
        learnedFrames().insert(frameKind(window), reported);
        return reported;
    }
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QMargins probed = probedFrame(window->windowFlags());
    if (!probed.isNull())
        return probed;
    if (learnedFrames().contains(frameKind(window)))
        return learnedFrames().value(frameKind(window));
    // No window of this kind has shown a frame yet: another shown window's
    // (usually the main window's) is a closer guess than none.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other != window && other->isVisible()) {
            const QMargins seen = reportedFrame(other);
            if (!seen.isNull())
                return seen;
        }
    }
    return {};
}

bool frameReported(QWidget *window)
{
    if (!window || !window->isWindow())
        return false;
    if (!reportedFrame(window).isNull())
        return true;
    // A frameless window, or a platform without frames, has nothing to wait
    // for once the window is shown.
    return window->isVisible() && window->windowHandle()
           && ((window->windowFlags() & Qt::FramelessWindowHint)
               || QGuiApplication::platformName() == QLatin1String("offscreen")
               || QGuiApplication::platformName() == QLatin1String("minimal"));
}

int outerWidth(QWidget *window)
{
    return outerSize(window).width();
}

int outerHeight(QWidget *window)
{
    return outerSize(window).height();
}

QRect outerGeometry(QWidget *window)
{
    return window->geometry().marginsAdded(frameMargins(window));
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

void moveFrame(QWidget *window, const QPoint &topLeft)
{
    // Through the client area's position: Qt's own move() takes the frame
    // into account only once it has refreshed its idea of the frame, and
    // before a native window exists it leaves the frame to the platform.
    const QMargins m = frameMargins(window);
    window->setGeometry(QRect(topLeft + QPoint(m.left(), m.top()), window->size()));
}
