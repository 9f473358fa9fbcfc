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
#include "KeeperLog.h"
#include "PointerWatch.h"
#include "ScreenFit.h"
#include "WindowKind.h"
#include "XServerQuery.h"

// Off unless QT_LOGGING_RULES turns it on ("settings.windowkeeper.debug=true").
Q_LOGGING_CATEGORY(lcKeeper, "settings.windowkeeper", QtInfoMsg)

namespace {

constexpr Qt::WindowStates NotNormal = Qt::WindowMaximized | Qt::WindowMinimized
                                       | Qt::WindowFullScreen;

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
    WindowKind::apply(window, role);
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
    // Given from within the window's own placing (a window that lays itself
    // out again when it is moved, and asks to be placed by its new size):
    // the running placing is not replaced under its feet, and the new one
    // runs once it is done.
    if (k.placing) {
        QMetaObject::invokeMethod(
            this,
            [this, window = QPointer<QWidget>(window), place = std::move(place),
             followMainWindow]() mutable {
                if (window)
                    placeByFrame(window, std::move(place), followMainWindow);
            },
            Qt::QueuedConnection);
        return;
    }
    k.place = std::move(place);
    k.followMainWindow = followMainWindow;
    step(k, KeptEvent::PlacingGiven);
}

bool WindowKeeper::isPlaced(const QWidget *window) const
{
    const Kept *k = kept(window);
    if (!k || !k->place)
        return false;
    const KeptState state = KeeperRules::placeState(k->state, k->resume);
    return state == KeptState::Confirming || state == KeptState::Placed
           || state == KeptState::UserPlaced;
}

// Runs the window's placing; true while the window manager has still to
// confirm the place it asked for.
bool WindowKeeper::runPlace(Kept &k)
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
    k.placedGeometry = window->geometry();
    k.mainFrame = mainFrame();
    k.asked = QRect(nativePosition(window, k.placedGeometry.topLeft()),
                    (QSizeF(window->size()) * window->devicePixelRatio()).toSize());
    // Under a window manager the move is only asked for; one that changes
    // nothing is not confirmed.
    bool pending = false;
    if (XServerQuery::available()) {
        k.serverFrame = XServerQuery::frameExtents(window);
        const auto now = XServerQuery::clientArea(window);
        pending = !now || *now != k.asked;
        // Qt asks only for what differs from its own idea of the window,
        // which lags behind the server's when the window manager answers
        // faster than the program reads: out of a maximised state Qt may
        // keep the maximised place, or a size the window manager has since
        // changed. What Qt took to be done already is asked of the server.
        if (now && pending && window->geometry() == before)
            XServerQuery::requestClientArea(window, k.asked);
    }
    qCDebug(lcKeeper) << "placed" << window << "frame" << k.frame << "from" << before << "to"
                      << window->geometry() << "pending" << pending;
    return pending;
}

// What the rules go by, as Qt and the server have the window now. The
// server's word counts where Qt's lags: Qt hears of a frame, a state or a
// place the window manager gave only when it reads the event that tells it.
KeptFacts WindowKeeper::factsOf(const Kept &k) const
{
    KeptFacts f;
    QWidget *window = k.window;
    if (!window)
        return f;
    const bool x = XServerQuery::available();
    const bool qtNormal = !(window->windowState() & NotNormal);
    f.placedByRule = bool(k.place);
    f.follows = k.followMainWindow;
    f.tool = k.role == Role::Tool;
    f.main = k.window == m_main;
    f.visible = window->isVisible();
    f.notNormal = !qtNormal;
    f.serverAnswers = x;
    f.mainMoved = mainFrame() != k.mainFrame;
    // A hidden window has nothing to decide by the server's word.
    if (!f.visible)
        return f;
    const bool serverNormal = !x || XServerQuery::normalState(window);
    f.serverNormal = serverNormal && (!x || !XServerQuery::iconic(window));
    // The server's word: Qt may take the maximised size before it hears of
    // the state, and the size the window manager restores before it hears
    // that the state has gone.
    f.maximisedState = x ? !serverNormal
                         : bool(window->windowState()
                                & (Qt::WindowMaximized | Qt::WindowFullScreen));
    f.maximisedSize = k.maximisedSize.isValid() && window->size() == k.maximisedSize;
    if (!k.place || !qtNormal)
        return f;
    f.frameChanged = frameMargins(window) != k.frame;
    // Qt may have guessed a frame from the window tree before the window
    // manager set the property that tells it: only that one is the frame.
    // And Qt takes a state it asked for as done before the window manager
    // has done it, with the frame of the state it leaves. And a window
    // manager may still place the window its own way when it maps it
    // (openbox centres a parentless dialog on its group), after it has told
    // the frame: the place is only final once the window is mapped.
    const std::optional<QMargins> serverFrame = x ? XServerQuery::frameExtents(window)
                                                  : std::nullopt;
    f.readyToPlace = frameReported(window)
                     && (!x || (serverFrame && serverNormal && XServerQuery::mapped(window)));
    if (!x) {
        f.movedFromPlace = window->geometry().topLeft() != k.placedGeometry.topLeft();
        f.sizedFromPlace = window->size() != k.placedGeometry.size();
    } else if (const auto client = XServerQuery::clientArea(window); client && serverNormal) {
        f.atMaximisedArea = k.maximisedArea.isValid() && *client == k.maximisedArea;
        // Within the window manager's rounding of a scaled place.
        if (serverFrame == k.serverFrame) {
            f.movedFromPlace = (client->topLeft() - k.asked.topLeft()).manhattanLength() > 2;
            f.sizedFromPlace = client->size() != k.asked.size();
        }
    }
    return f;
}

// Every decision about a window goes through the rules, and each one taken
// is logged.
void WindowKeeper::step(Kept &k, KeptEvent event, const KeptFacts &facts)
{
    QWidget *window = k.window;
    // Not again from within the placing: Qt sends a shown window's move and
    // resize events while it asks for them.
    if (!window || k.placing)
        return;
    const KeptStep s = KeeperRules::step(k.state, k.resume, event, facts);
    if (*s.rule)
        qCDebug(lcKeeper).nospace() << window << " " << KeeperRules::name(event) << ": "
                                    << KeeperRules::name(k.state) << " -> "
                                    << KeeperRules::name(s.state) << " (resume "
                                    << KeeperRules::name(s.resume) << "): " << s.rule;
    k.state = s.state;
    k.resume = s.resume;
    if (s.actions & KeptAction::RecordMaximisedSize)
        k.maximisedSize = window->size();
    // Only once the window manager has moved it there: the state comes
    // first.
    if (s.actions & KeptAction::RecordMaximisedArea) {
        const QRect area = XServerQuery::clientArea(window).value_or(QRect());
        k.maximisedArea = area != k.asked ? area : QRect();
    }
    if (s.actions & KeptAction::Place) {
        k.maximisedSize = QSize();
        k.maximisedArea = QRect();
        const bool pending = runPlace(k);
        if (s.actions & KeptAction::EmitPlaced) {
            KeptFacts asked;
            asked.requestPending = pending;
            step(k, KeptEvent::PlaceAsked, asked);
            emit placed(window);
        }
    }
    if (s.actions & KeptAction::AskNormal)
        window->setWindowState(window->windowState() & ~NotNormal);
    if (s.actions & KeptAction::EmitStateKept)
        emit stateKept(window);
    if (s.actions & KeptAction::Minimise) {
        k.stateBeforeGroup = window->windowState() & ~Qt::WindowMinimized;
        if (!(window->windowState() & Qt::WindowMinimized))
            window->setWindowState(window->windowState() | Qt::WindowMinimized);
    }
    if ((s.actions & KeptAction::RestoreState) && window->isVisible()
        && (window->windowState() & Qt::WindowMinimized))
        window->setWindowState(k.stateBeforeGroup);
}

// The main window moved, changed size or state: the windows that follow it
// go with it.
void WindowKeeper::mainWindowMoved()
{
    for (Kept &k : m_kept) {
        if (k.window && k.window != m_main)
            step(k, KeptEvent::MainWindowMoved);
    }
}

void WindowKeeper::frameNews(QWidget *window)
{
    // A window manager may change a frame's borders after the resize that
    // called for it (openbox drops them on a maximise).
    Kept *k = kept(window);
    const QMargins frame = frameMargins(window);
    if (!k || frame != k->seenFrame)
        emit frameChanged(window);
    if (!k)
        return;
    k->seenFrame = frame;
    step(*k, KeptEvent::FrameNews);
    if (window == m_main)
        mainWindowMoved();
}

// Queued: Qt reads the event after the native filter, and only then knows
// the new frame or state.
void WindowKeeper::frameNewsSoon(QWidget *window)
{
    QMetaObject::invokeMethod(
        this, [this, window = QPointer<QWidget>(window)] { if (window) frameNews(window); },
        Qt::QueuedConnection);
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
        step(*k, KeptEvent::Shown);
        break;
    case QEvent::Move:
        step(*k, KeptEvent::Moved);
        if (window == m_main)
            mainWindowMoved();
        break;
    case QEvent::Resize:
        step(*k, KeptEvent::Resized);
        if (window == m_main)
            mainWindowMoved();
        break;
    case QEvent::WindowStateChange: {
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        KeptFacts facts = factsOf(*k);
        facts.leftMaximised = (old & (Qt::WindowMaximized | Qt::WindowFullScreen))
                              && !(window->windowState() & NotNormal);
        step(*k, KeptEvent::StateChanged, facts);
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
        if (Kept *k = keptNative(configured->window)) {
            KeptFacts facts;
            facts.atAskedPlace =
                (configured->position - k->asked.topLeft()).manhattanLength() <= 2;
            step(*k, KeptEvent::Configured, facts);
        }
        return false;
    }
    if (const auto mapped = XServerQuery::mappedWindow(eventType, message)) {
        if (Kept *k = keptNative(*mapped))
            frameNewsSoon(k->window);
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
    // A window back in its normal state may be due the placing it missed
    // meanwhile.
    if (Kept *k = keptNative(change->window)) {
        if (state)
            step(*k, KeptEvent::StateAnswered, KeptFacts());
        frameNewsSoon(k->window);
        if (state && k->managed)
            reviewStatesSoon();
    } else if (frame) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window->internalWinId() == WId(change->window)) {
                frameNewsSoon(window);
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
    if (mainMinimised != m_groupMinimised) {
        m_groupMinimised = mainMinimised;
        for (Kept &k : m_kept) {
            if (k.managed && k.role != Role::Main)
                step(k, mainMinimised ? KeptEvent::GroupMinimised : KeptEvent::GroupRestored);
        }
        emit groupMinimisedChanged(mainMinimised);
    }
    for (Kept &k : m_kept) {
        if (k.managed)
            step(k, KeptEvent::Review);
    }
}

// ---------------------------------------------------------------------------
// Message boxes

void WindowKeeper::keepInFront(QWidget *box)
{
    new BoxInFront(box);
}

// ---------------------------------------------------------------------------
// The pointer on a frame

PointerWatch *WindowKeeper::pointerWatch()
{
    if (!m_pointerWatch) {
        m_pointerWatch = new PointerWatch(this);
        connect(m_pointerWatch, &PointerWatch::pointerLeftFrame, this,
                &WindowKeeper::pointerLeftFrame);
    }
    return m_pointerWatch;
}

PointerWatch::LeaveAction WindowKeeper::pointerLeaving(QWidget *window, bool onOwner,
                                                       bool closesOnLeave)
{
    return pointerWatch()->pointerLeaving(window, onOwner, closesOnLeave);
}

// ---------------------------------------------------------------------------
// Screens and work areas

void WindowKeeper::moveFrameKeptOnScreen(QWidget *window, const QPoint &topLeft,
                                         QWidget *screenHolder)
{
    QPoint place = topLeft;
    if (const QScreen *screen = screenHolding(screenHolder))
        place = keptOnArea(QRect(topLeft, outerSize(window)), screen->geometry());
    moveFrame(window, place);
}

void WindowKeeper::fillWorkArea(QWidget *window)
{
    placeByFrame(window, [window] {
        const QScreen *screen = window->screen();
        if (!screen)
            return;
        const QRect work = screen->availableGeometry();
        setOuterSize(window, work.width(), work.height());
        moveFrame(window, work.topLeft());
    });
}

void WindowKeeper::sizeForPage(QWidget *window, QWidget *screenHolder)
{
    if (const QScreen *screen = screenHolding(screenHolder))
        window->resize(pageSize(screen->availableGeometry().size()));
}
