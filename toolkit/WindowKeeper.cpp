#include "WindowKeeper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QLoggingCategory>
#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include "FormGeometry.h"
#include "XServerQuery.h"

// Off unless QT_LOGGING_RULES turns it on ("settings.windowkeeper.debug=true").
Q_LOGGING_CATEGORY(lcKeeper, "settings.windowkeeper", QtInfoMsg)

namespace {

constexpr Qt::WindowStates NotNormal = Qt::WindowMaximized | Qt::WindowMinimized
                                       | Qt::WindowFullScreen;
// How often the pointer is looked at while it is on a watched frame: often
// enough that leaving a popup's caption bar closes it at once to the eye.
constexpr int FrameWatchInterval = 50;

// Keeps one message box in front of the program's other windows while it is
// open: whenever another window of the program is shown, mapped by the window
// manager (its first expose) or activated, the box comes back to the front
// with the focus. It lives as long as the box.
class BoxInFront : public QObject
{
public:
    explicit BoxInFront(QWidget *box) : QObject(box), m_box(box)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            if (isOtherWindow(watched))
                bringBoxToFront();
            break;
        case QEvent::Expose:
            if (auto *window = qobject_cast<QWindow *>(watched);
                window && m_box && window != m_box->windowHandle() && window->isExposed()
                && !m_exposed.contains(window)) {
                m_exposed.insert(window);
                bringBoxToFront();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool isOtherWindow(QObject *watched) const
    {
        if (!watched->isWidgetType() || watched == m_box)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        return widget->isWindow() && widget->windowType() != Qt::Popup
               && widget->windowType() != Qt::ToolTip;
    }

    // Queued: the other window comes to the front first; the box follows it
    // there.
    void bringBoxToFront()
    {
        if (m_raiseQueued)
            return;
        m_raiseQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_raiseQueued = false;
                if (m_box && m_box->isVisible()) {
                    m_box->raise();
                    m_box->activateWindow();
                }
            },
            Qt::QueuedConnection);
    }

    QPointer<QWidget> m_box;
    QSet<QWindow *> m_exposed;
    bool m_raiseQueued = false;
};

// Where the X server has a position of Qt's: Qt scales by the screen's
// factor.
QPoint nativePosition(const QWidget *window, const QPoint &position)
{
    return (QPointF(position) * window->devicePixelRatio()).toPoint();
}

} // namespace

WindowKeeper *WindowKeeper::instance()
{
    static QPointer<WindowKeeper> keeper;
    if (!keeper)
        keeper = new WindowKeeper(QCoreApplication::instance());
    return keeper;
}

WindowKeeper::WindowKeeper(QObject *parent)
    : QObject(parent)
{
    if (XServerQuery::available()) {
        XServerQuery::atom(XServerQuery::Atom::FrameExtents); // interned once, up front
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

WindowKeeper::Kept &WindowKeeper::keep(QWidget *window)
{
    auto it = m_kept.find(window);
    if (it == m_kept.end()) {
        it = m_kept.insert(window, Kept{});
        it->window = window;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this](QObject *gone) {
            m_kept.remove(gone);
        });
    }
    return *it;
}

WindowKeeper::Kept *WindowKeeper::kept(const QObject *window)
{
    auto it = m_kept.find(window);
    return it == m_kept.end() || !it->window ? nullptr : &*it;
}

WindowKeeper::Kept *WindowKeeper::keptNative(quintptr nativeWindow)
{
    for (Kept &k : m_kept) {
        if (k.window && k.window->internalWinId() == WId(nativeWindow))
            return &k;
    }
    return nullptr;
}

const WindowKeeper::Kept *WindowKeeper::kept(const QObject *window) const
{
    auto it = m_kept.constFind(window);
    return it == m_kept.cend() || !it->window ? nullptr : &*it;
}

void WindowKeeper::manage(QWidget *window, Role role)
{
    if (role == Role::Main) {
        m_main = window;
        m_groupMinimised = false;
    }
    if (!window)
        return;
    Kept &k = keep(window);
    k.role = role;
    k.managed = true;
}

QWidget *WindowKeeper::mainWindow() const
{
    return m_main;
}

QRect WindowKeeper::mainFrame() const
{
    return m_main ? outerGeometry(m_main) : QRect();
}

QScreen *WindowKeeper::programScreen() const
{
    return screenHolding(m_main);
}

QScreen *WindowKeeper::screenHolding(QWidget *window)
{
    if (window) {
        if (QScreen *screen = QGuiApplication::screenAt(outerGeometry(window).center()))
            return screen;
        if (QScreen *screen = window->screen())
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

void WindowKeeper::bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// ---------------------------------------------------------------------------
// Placing by the frame

void WindowKeeper::placeByFrame(QWidget *window, std::function<void()> place,
                                bool followMainWindow)
{
    Kept &k = keep(window);
    k.place = std::move(place);
    k.followMainWindow = followMainWindow;
    k.settled = false;
    k.userMoved = false;
    runPlace(k);
    placeWithRealFrame(k);
}

bool WindowKeeper::isPlaced(const QWidget *window) const
{
    const Kept *k = kept(window);
    return k && k->place && k->settled;
}

void WindowKeeper::runPlace(Kept &k)
{
    QWidget *window = k.window;
    // The frame the placing goes by, taken before it runs: the window
    // manager may change the frame meanwhile (openbox gives an un-maximised
    // window its borders back just after its state), and the placing is due
    // again when the news of that arrives.
    k.frame = frameMargins(window);
    const QRect before = window->geometry();
    k.placing = true;
    k.place();
    k.placing = false;
    k.clientPos = window->geometry().topLeft();
    k.mainFrame = mainFrame();
    // Under a window manager the move is only asked for; one that changes
    // nothing is not confirmed.
    k.requestPending = false;
    if (XServerQuery::available()) {
        const QRect asked(nativePosition(window, k.clientPos),
                          (QSizeF(window->size()) * window->devicePixelRatio()).toSize());
        const auto now = XServerQuery::clientArea(window);
        k.requestPending = !now || *now != asked;
        // Qt asks only for what differs from its own idea of the window,
        // which lags behind the server's when the window manager answers
        // faster than the program reads: out of a maximised state Qt may
        // keep the maximised place, or a size the window manager has since
        // changed. What Qt took to be done already is asked of the server.
        if (now && k.requestPending && window->geometry() == before)
            XServerQuery::requestClientArea(window, asked);
    }
    qCDebug(lcKeeper) << "placed" << window << "frame" << k.frame << "from" << before << "to"
                      << window->geometry() << "pending" << k.requestPending;
}

// Runs the placing again once the window manager has told the window's real
// frame, and whenever it tells another one; a window the user moved stays
// where the user put it.
void WindowKeeper::placeWithRealFrame(Kept &k)
{
    QWidget *window = k.window;
    // Not again from within the placing: Qt sends a shown window's move and
    // resize events while it asks for them.
    if (k.placing)
        return;
    if (!window || !k.place || !window->isVisible() || (window->windowState() & NotNormal)
        || !frameReported(window))
        return;
    // Qt may have guessed a frame from the window tree before the window
    // manager set the property that tells it: only that one is the frame.
    // And Qt takes a state it asked for as done before the window manager
    // has done it, with the frame of the state it leaves.
    // And a window manager may still place the window its own way when it
    // maps it (openbox centres a parentless dialog on its group), after it
    // has told the frame: the place is only final once the window is mapped.
    if (XServerQuery::available()
        && (!XServerQuery::frameExtents(window) || !XServerQuery::normalState(window)
            || !XServerQuery::mapped(window)))
        return;
    if (k.settled && (k.userMoved || frameMargins(window) == k.frame))
        return;
    if (k.refusedStateSize.isValid() && window->size() == k.refusedStateSize)
        return;
    k.refusedStateSize = QSize();
    runPlace(k);
    k.settled = true;
    emit placed(window);
}

void WindowKeeper::frameChanged(QWidget *window)
{
    // A window manager may change a frame's borders after the resize that
    // called for it (openbox drops them on a maximise): what the window lays
    // out by its outer size (the picture panel centres itself on it when it
    // paints) is done again with the new frame.
    Kept *k = kept(window);
    const QMargins frame = frameMargins(window);
    if (!k || frame != k->seenFrame)
        window->update();
    if (!k)
        return;
    k->seenFrame = frame;
    placeWithRealFrame(*k);
}

void WindowKeeper::centreOverMainWindow(QWidget *window)
{
    QWidget *main = mainWindow();
    if (!main || main == window)
        return;
    const QRect frame = outerGeometry(main);
    const QSize outer = outerSize(window);
    moveFrame(window, QPoint(frame.left() + (frame.width() - outer.width()) / 2,
                             frame.top() + (frame.height() - outer.height()) / 2));
}

// ---------------------------------------------------------------------------
// Events

bool WindowKeeper::eventFilter(QObject *watched, QEvent *event)
{
    Kept *k = kept(watched);
    if (!k)
        return false;
    QWidget *window = k->window;
    switch (event->type()) {
    case QEvent::Show:
        // Shown again after the main window moved or changed size: the
        // window goes where its placing puts it now, unless the user put it
        // somewhere.
        if (k->place && k->followMainWindow && k->settled && !k->userMoved
            && mainFrame() != k->mainFrame) {
            k->settled = false;
            runPlace(*k);
        }
        placeWithRealFrame(*k);
        break;
    case QEvent::Move:
        // Only a window that follows the main window has a place of the
        // user's to keep; the others go where their placing puts them with
        // each new frame (the main window back to the work area when it is
        // un-maximised, whatever the window manager restores).
        if (k->place && k->followMainWindow && k->settled && !k->placing && window->isVisible()
            && !(window->windowState() & NotNormal)
            && window->geometry().topLeft() != k->clientPos && !k->requestPending) {
            k->userMoved = true;
        }
        placeWithRealFrame(*k);
        break;
    case QEvent::Resize:
        // A tool window is put back out of these states (reviewStates). Qt
        // may take the size before the state, which the server has already.
        if (k->role == Role::Tool
            && ((window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
                || (XServerQuery::available() && !XServerQuery::normalState(window))))
            k->refusedStateSize = window->size();
        placeWithRealFrame(*k);
        break;
    case QEvent::WindowStateChange: {
        // Out of a maximised or full-screen state the window manager puts
        // the window back where it stood before, which may be a place taken
        // with the frame expected before the real one was known: a window
        // placed by rule goes where its placing puts it with the frame it
        // has now, the main window back to the work area.
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        if ((old & (Qt::WindowMaximized | Qt::WindowFullScreen))
            && !(window->windowState() & NotNormal) && !k->followMainWindow)
            k->settled = false;
        placeWithRealFrame(*k);
        if (k->managed)
            reviewStatesSoon();
        break;
    }
    default:
        break;
    }
    return false;
}

bool WindowKeeper::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (const auto configured = XServerQuery::configured(eventType, message)) {
        for (Kept &k : m_kept) {
            if (!k.window || k.window->internalWinId() != WId(configured->window))
                continue;
            const QPoint off = configured->position - nativePosition(k.window, k.clientPos);
            if (k.requestPending && off.manhattanLength() <= 2)
                k.requestPending = false;
        }
        return false;
    }
    if (const auto mapped = XServerQuery::mappedWindow(eventType, message)) {
        if (Kept *k = keptNative(*mapped)) {
            QMetaObject::invokeMethod(
                this, [this, window = k->window] { if (window) frameChanged(window); },
                Qt::QueuedConnection);
        }
        return false;
    }
    const auto change = XServerQuery::propertyChange(eventType, message);
    if (!change)
        return false;
    const bool frame = change->atom == XServerQuery::atom(XServerQuery::Atom::FrameExtents);
    const bool state = change->atom == XServerQuery::atom(XServerQuery::Atom::NetWmState)
                       || change->atom == XServerQuery::atom(XServerQuery::Atom::WmState);
    if (!frame && !state)
        return false;
    // Queued: Qt reads the event after this filter, and only then knows the
    // new frame or state. A window back in its normal state may be due the
    // placing it missed meanwhile.
    if (Kept *k = keptNative(change->window)) {
        if (state)
            k->stateAsked = false;
        QMetaObject::invokeMethod(
            this, [this, window = k->window] { if (window) frameChanged(window); },
            Qt::QueuedConnection);
        if (state && k->managed)
            reviewStatesSoon();
    } else if (frame) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window->internalWinId() == WId(change->window)) {
                QMetaObject::invokeMethod(
                    this, [this, window = QPointer<QWidget>(window)] {
                        if (window)
                            frameChanged(window);
                    },
                    Qt::QueuedConnection);
                break;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Window states

void WindowKeeper::reviewStatesSoon()
{
    if (m_reviewQueued)
        return;
    m_reviewQueued = true;
    // Queued: the window manager changes a group's windows one after the
    // other, and the decision is taken on all of them.
    QMetaObject::invokeMethod(this, &WindowKeeper::reviewStates, Qt::QueuedConnection);
}

bool WindowKeeper::isIconic(const QWidget *window) const
{
    // The server's word: Qt's own idea of the main window may still wait in
    // the queue behind the event that brought us here.
    if (XServerQuery::available())
        return window->isVisible() && XServerQuery::iconic(window);
    return window->isVisible() && window->isMinimized();
}

// Minimising the main window takes the whole program to the task bar, and
// restoring it brings back what was open. A tool window is never left
// maximised, full screen, or minimised on its own.
void WindowKeeper::reviewStates()
{
    m_reviewQueued = false;
    QWidget *main = mainWindow();
    const bool mainMinimised = main && isIconic(main);
    if (mainMinimised && !m_groupMinimised) {
        m_groupMinimised = true;
        for (Kept &k : m_kept) {
            QWidget *window = k.window;
            if (!k.managed || k.role == Role::Main || !window || !window->isVisible())
                continue;
            k.wentWithGroup = true;
            k.stateBeforeGroup = window->windowState() & ~Qt::WindowMinimized;
            // Some window managers minimise a window's transients with it,
            // others leave them open.
            if (!(window->windowState() & Qt::WindowMinimized))
                window->setWindowState(window->windowState() | Qt::WindowMinimized);
        }
        emit groupMinimisedChanged(true);
    } else if (!mainMinimised && m_groupMinimised) {
        m_groupMinimised = false;
        for (Kept &k : m_kept) {
            QWidget *window = k.window;
            if (!k.wentWithGroup)
                continue;
            k.wentWithGroup = false;
            if (window && window->isVisible() && (window->windowState() & Qt::WindowMinimized))
                window->setWindowState(k.stateBeforeGroup);
        }
        emit groupMinimisedChanged(false);
    }
    if (m_groupMinimised)
        return;
    for (Kept &k : m_kept) {
        QWidget *window = k.window;
        if (!k.managed || k.role != Role::Tool || !window || !window->isVisible())
            continue;
        if (window->windowState() & NotNormal) {
            window->setWindowState(window->windowState() & ~NotNormal);
            k.keepingNormal = true;
            k.stateAsked = XServerQuery::available();
        }
        // Done once the window manager has done it too: Qt takes a state it
        // asked for as done at once. The window manager applies requests in
        // order, so the state that was put right (say, maximised) may still
        // be on its way when the request that undoes it is sent: the server
        // still shows the window normal, and only after its next answer does
        // that mean the window stays so.
        if (k.keepingNormal && !k.stateAsked && !(window->windowState() & NotNormal)
            && (!XServerQuery::available()
                || (XServerQuery::normalState(window) && !XServerQuery::iconic(window)))) {
            k.keepingNormal = false;
            emit stateKept(window);
        }
    }
}

// ---------------------------------------------------------------------------
// The pointer on a frame

WindowKeeper::PointerPlace WindowKeeper::pointerPlace(const QWidget *window) const
{
    if (!window || !window->isVisible())
        return PointerPlace::Outside;
    if (XServerQuery::available()) {
        // A window just shown is still where it was made until the window
        // manager maps it: the pointer there is on whatever lies beneath.
        if (!XServerQuery::mapped(window))
            return PointerPlace::Outside;
        // Where the window manager has the window now: Qt learns it only
        // after a move or resize has ended.
        const auto pointer = XServerQuery::pointer();
        const auto client = XServerQuery::clientArea(window);
        if (pointer && client) {
            const QRect frame = client->marginsAdded(
                XServerQuery::frameExtents(window).value_or(QMargins()));
            return client->contains(pointer->position) ? PointerPlace::ClientArea
                   : frame.contains(pointer->position) ? PointerPlace::Frame
                                                       : PointerPlace::Outside;
        }
    }
    const QPoint pointer = QCursor::pos();
    const QRect client = window->geometry();
    const QRect frame = client.marginsAdded(frameMargins(const_cast<QWidget *>(window)));
    return client.contains(pointer)  ? PointerPlace::ClientArea
           : frame.contains(pointer) ? PointerPlace::Frame
                                     : PointerPlace::Outside;
}

bool WindowKeeper::mouseButtonHeld() const
{
    if (XServerQuery::available()) {
        if (const auto pointer = XServerQuery::pointer())
            return pointer->buttonHeld;
    }
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

void WindowKeeper::watchPointerLeaving(QWidget *window)
{
    if (!window)
        return;
    if (!isWatchingPointer(window))
        m_watched << window;
    checkPointerWatch();
}

bool WindowKeeper::isWatchingPointer(const QWidget *window) const
{
    for (const QPointer<QWidget> &watched : m_watched)
        if (watched == window)
            return true;
    return false;
}

void WindowKeeper::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_frameWatch.timerId())
        checkPointerWatch();
    else
        QObject::timerEvent(event);
}

// A mouse button held means the user drags or sizes a window by its frame:
// the window follows the pointer, so it has not left, whatever Qt thinks.
// Nor has it come back: the window moves between the readings of the pointer
// and of the window, which may then show the pointer in the client area for a
// moment, and the window manager's grab keeps Qt's leave from telling when it
// is off the window again.
void WindowKeeper::checkPointerWatch()
{
    QList<QPointer<QWidget>> left;
    const bool held = mouseButtonHeld();
    for (auto it = m_watched.begin(); it != m_watched.end();) {
        QWidget *window = *it;
        const PointerPlace place = pointerPlace(window);
        if (!window || !window->isVisible() || (place == PointerPlace::ClientArea && !held)) {
            it = m_watched.erase(it);
        } else if (place == PointerPlace::Outside && !held) {
            left << window;
            it = m_watched.erase(it);
        } else {
            ++it;
        }
    }
    if (m_watched.isEmpty())
        m_frameWatch.stop();
    else if (!m_frameWatch.isActive())
        m_frameWatch.start(FrameWatchInterval, this);
    for (const QPointer<QWidget> &window : left)
        if (window)
            emit pointerLeftFrame(window);
}

// ---------------------------------------------------------------------------
// Message boxes

void WindowKeeper::keepInFront(QWidget *box)
{
    new BoxInFront(box);
}
