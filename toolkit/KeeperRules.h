#pragma once

#include <QFlags>

// The window keeper's rules, as one table from a kept window's state and an
// event, with the facts the keeper read when the event came, to the state
// the window goes to and what the keeper does. Nothing here looks at a
// window: the keeper reads the facts from Qt and the X server, and carries
// out the actions.
//
// Placing: a window placed by rule (placeByFrame) is placed at once with the
// frame expected (Placing), again once the window manager has told its real
// frame and mapped it, and then waits for the window manager to confirm the
// place asked for (Confirming) before it stands where it was put (Placed).
// A window the user moved or sized stays there (UserPlaced). Two states put
// placing aside for a while and come back to the state they left: a window
// minimised with the main window (WithGroup), and a tool window asked out of
// a maximised, full-screen or lone minimised state (Refusing until the
// window manager answers, Refused until the server shows it normal).
enum class KeptState {
    Unplaced,   // no placing of the keeper's: the window goes where it is put
    Placing,    // placed with the frame expected; due again with the real one
    Confirming, // placed with the real frame; the window manager has not confirmed it
    Placed,     // stands where its placing put it
    UserPlaced, // moved or sized by the user: it stays where the user put it
    WithGroup,  // minimised with the main window
    Refusing,   // asked out of a state not kept for it; no answer yet
    Refused,    // answered; kept once the server shows it normal
};

enum class KeptEvent {
    PlacingGiven,    // the program gave the window a placing
    Shown,           // Qt shows the window
    Moved,           // Qt moved it (a move of the window manager's or the user's)
    Resized,         // Qt resized it
    StateChanged,    // Qt's window state changed
    FrameNews,       // news from the server: the frame, a map, a state property
    StateAnswered,   // the window manager changed the window's state properties
    Configured,      // the window manager said where it put the client area
    MainWindowMoved, // the main window moved, changed size or frame
    Review,          // the program's windows' states are looked over
    GroupMinimised,  // the main window went to the task bar
    GroupRestored,   // and came back
    PlaceAsked,      // a placing ran: whether the window manager has yet to confirm it
};

// What the keeper knew when the event came. Each fact is read only for the
// events that need it.
struct KeptFacts
{
    bool placedByRule = false; // the window has a placing
    bool follows = false;      // its placing follows the main window
    bool tool = false;         // a tool window: never maximised or minimised on its own
    bool main = false;         // the main window, whose placing gives it its size too
    bool visible = false;
    // Shown, in its normal state on both sides, its real frame reported and
    // mapped: a placing now goes by the frame it will have.
    bool readyToPlace = false;
    // The real frame differs from the one the last placing ran with.
    bool frameChanged = false;
    // The window still has the size it had maximised or full screen, which
    // Qt has not yet given back: a placing would ask for that size again.
    bool maximisedSize = false;
    // The server has the window normal again but still in the client area
    // it had maximised or full screen: the window manager has yet to give
    // back its earlier place and size, which would come after a placing.
    bool atMaximisedArea = false;
    // The window is maximised or full screen: by the server's word where
    // there is a server to ask, else by Qt's.
    bool maximisedState = false;
    // Qt has the window out of its normal state.
    bool notNormal = false;
    // The server has it normal and not iconic.
    bool serverNormal = false;
    // The server answers state requests (X11); elsewhere they are done at once.
    bool serverAnswers = false;
    // The main window's frame differs from the one at the last placing.
    bool mainMoved = false;
    // Shown in its normal state with the frame it was placed with, the
    // window stands elsewhere than placed, or has another size.
    bool movedFromPlace = false;
    bool sizedFromPlace = false;
    // StateChanged: it left a maximised or full-screen state for the normal one.
    bool leftMaximised = false;
    // Configured: at the place asked for, give or take the window manager's
    // rounding.
    bool atAskedPlace = false;
    // PlaceAsked: the window manager has still to confirm the place.
    bool requestPending = false;
};

enum class KeptAction {
    None = 0,
    Place = 0x1,            // run the window's placing
    EmitPlaced = 0x2,       // tell that it stands by its real frame
    RecordMaximisedSize = 0x4, // the size Qt has in a maximised state
    AskNormal = 0x8,        // ask for the normal state
    EmitStateKept = 0x10,
    Minimise = 0x20,        // with the group
    RestoreState = 0x40,    // the state it had before the group went
    RecordMaximisedArea = 0x80, // the client area the server has in a maximised state
};
Q_DECLARE_FLAGS(KeptActions, KeptAction)
Q_DECLARE_OPERATORS_FOR_FLAGS(KeptActions)

struct KeptStep
{
    KeptState state;  // the state to go to
    KeptState resume; // the state to come back to from WithGroup, Refusing or Refused
    KeptActions actions;
    const char *rule; // why, for the log: empty when nothing changes
};

class KeeperRules
{
public:
    static KeptStep step(KeptState state, KeptState resume, KeptEvent event,
                         const KeptFacts &facts);
    // The state a window's place is in: the state itself, or the one it
    // comes back to while it is put aside.
    static KeptState placeState(KeptState state, KeptState resume);
    static const char *name(KeptState state);
    static const char *name(KeptEvent event);
};
