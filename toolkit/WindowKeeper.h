#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

#include "KeeperRules.h"
#include "PointerWatch.h"

class QScreen;
class QWidget;

// The one place that knows about the window manager. It learns the frames
// the window manager puts around the program's windows, places windows by
// their frames (now, with the frame expected, and again whenever the real
// frame arrives), picks the screen a window belongs to, keeps tool windows
// out of maximised and minimised states, minimises and restores the program
// as one group, tells when the pointer leaves a window's frame, and keeps
// message boxes in front.
//
// It is driven by events: Qt's window-state, move, show and activation
// events, and under X11 the server's own property changes (the frame a
// window manager reports, and its window states), which Qt turns into no
// event of its own. The only timer watches the pointer while it is on one of
// the program's frames, where no event exists.
class WindowKeeper : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static WindowKeeper *instance();

    enum class Role {
        Main,    // the main window: minimising it minimises the program
        Tool,    // never maximised or minimised on its own; goes with the main window
        Support, // free to change its own state; goes with the main window
    };
    void manage(QWidget *window, Role role);

    // Sizes and places a window in outer terms: place runs now, with the
    // frame expected, and once more whenever the window manager reports a
    // frame other than the one it ran with while the window is in its normal
    // state. A later call replaces an earlier one. A window the user moved
    // or sized stays where the user put it, also when it comes back from a
    // maximised state. With followMainWindow, the window is placed again
    // whenever the main window moves, changes size or state, and when it is
    // shown again after that.
    void placeByFrame(QWidget *window, std::function<void()> place,
                      bool followMainWindow = false);
    // Whether the window's placing has run with its real frame.
    bool isPlaced(const QWidget *window) const;

    // Centres the window's frame over the main window's frame.
    void centreOverMainWindow(QWidget *window);

    // The screen the program's windows belong to: the one that holds the
    // main window, else the primary one.
    QScreen *programScreen() const;
    // The screen that holds most of the window (its frame's centre).
    static QScreen *screenHolding(QWidget *window);

    // Shows the window at the front and makes it the active window, which
    // window managers do not always do for tool windows by themselves.
    static void bringToFront(QWidget *window);

    // What a window that closes when the pointer leaves it does about a
    // leave of its own or of the control it belongs to, with the pointer as
    // it is now (PointerWatch::leaveAction); watches its frame when that
    // is the answer.
    PointerWatch::LeaveAction pointerLeaving(QWidget *window, bool onOwner, bool closesOnLeave);

    // Moves the window's frame to topLeft, pulled whole onto the screen that
    // holds screenHolder (the main window, for a popup), as far as it fits.
    void moveFrameKeptOnScreen(QWidget *window, const QPoint &topLeft, QWidget *screenHolder);
    // Places the window so that its frame fills the work area of its screen,
    // now and again with each new frame (placeByFrame).
    void fillWorkArea(QWidget *window);
    // Sizes the window to show a page tall enough to read on the screen that
    // holds screenHolder (pageSize).
    void sizeForPage(QWidget *window, QWidget *screenHolder);

    // Keeps a (modal) message box above every window of the program, the
    // option and support windows included, with the focus, for as long as
    // it is shown.
    void keepInFront(QWidget *box);

Q_SIGNALS:
    // The window stands where its placing put it, by its real frame.
    void placed(QWidget *window);
    void pointerLeftFrame(QWidget *window);
    // The program went to the task bar as a group, or came back from it.
    void groupMinimisedChanged(bool minimised);
    // A window's state was put right: a tool window taken out of a
    // maximised, full-screen or lone minimised state.
    void stateKept(QWidget *window);
    // The window manager changed the borders of a window's frame: what lays
    // itself out by the window's outer size does so again.
    void frameChanged(QWidget *window);

public:
    bool nativeEventFilter(const QByteArray &eventType, void *message,
                           qintptr *result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the keeper holds of a window: its state (see KeeperRules) and
    // what its placing and state keeping go by.
    struct Kept
    {
        QPointer<QWidget> window;
        Role role = Role::Support;
        bool managed = false;
        KeptState state = KeptState::Unplaced;
        KeptState resume = KeptState::Unplaced; // back to from WithGroup, Refusing, Refused
        std::function<void()> place;
        bool followMainWindow = false;
        bool placing = false; // Qt sends a shown window's moves while it asks for them
        // What the last placing ran with and asked for.
        QMargins frame;        // the frame it went by
        std::optional<QMargins> serverFrame; // that frame as the server had it
        QRect placedGeometry;  // Qt's geometry after it
        QRect asked;           // the client area asked of the server (native pixels)
        QRect mainFrame;       // the main window's frame then
        QMargins seenFrame;    // the frame the window manager last told of
        // The size Qt had for the window maximised or full screen: until Qt
        // hears of the size the window manager gives back, every placing
        // would ask for that one again.
        QSize maximisedSize;
        // The client area the server had for the window maximised or full
        // screen: until the window manager gives back the window's earlier
        // place, a placing would be undone by that answer.
        QRect maximisedArea;
        Qt::WindowStates stateBeforeGroup;
    };

    explicit WindowKeeper(QObject *parent);
    Kept &keep(QWidget *window);
    Kept *kept(const QObject *window);
    Kept *keptNative(quintptr nativeWindow); // by the X window's id
    const Kept *kept(const QObject *window) const;
    QWidget *mainWindow() const;
    QRect mainFrame() const;
    KeptFacts factsOf(const Kept &k) const;
    void step(Kept &k, KeptEvent event, const KeptFacts &facts);
    void step(Kept &k, KeptEvent event) { step(k, event, factsOf(k)); }
    bool runPlace(Kept &k);
    void frameNews(QWidget *window);
    void frameNewsSoon(QWidget *window);
    void mainWindowMoved();
    void reviewStatesSoon();
    void reviewStates();
    bool isIconic(const QWidget *window) const;
    PointerWatch *pointerWatch();

    QHash<const QObject *, Kept> m_kept;
    QPointer<QWidget> m_main;
    bool m_groupMinimised = false;
    bool m_reviewQueued = false;
    PointerWatch *m_pointerWatch = nullptr;
};
