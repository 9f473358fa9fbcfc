#include "KeeperRules.h"

namespace {

bool standsByRule(KeptState state)
{
    return state == KeptState::Placed || state == KeptState::Confirming;
}

bool putAside(KeptState state)
{
    return state == KeptState::WithGroup || state == KeptState::Refusing
           || state == KeptState::Refused;
}

} // namespace

KeptStep KeeperRules::step(KeptState state, KeptState resume, KeptEvent event,
                           const KeptFacts &f)
{
    KeptStep s{state, resume, {}, ""};
    // While the window is put aside, what concerns its place concerns the
    // state it comes back to.
    KeptState &place = putAside(state) ? s.resume : s.state;
    const KeptState placing = place;

    // What the server has a window placed by rule at, maximised or full
    // screen, tells when the window manager has given back the window's
    // earlier place out of that state.
    if (f.placedByRule && f.maximisedState) {
        s.actions |= KeptAction::RecordMaximisedArea;
        s.rule = "maximised: where the server has it noted";
    }

    switch (event) {
    case KeptEvent::PlacingGiven:
        place = KeptState::Placing;
        s.actions = KeptAction::Place;
        s.rule = "placing given: placed with the frame expected";
        break;

    case KeptEvent::Shown:
        if (f.follows && standsByRule(placing) && f.mainMoved) {
            place = KeptState::Placing;
            s.actions = KeptAction::Place;
            s.rule = "shown again after the main window moved: placed anew";
        }
        break;

    case KeptEvent::Moved:
    case KeptEvent::Resized:
        // Out of a maximised state Qt may still have the maximised size
        // when it hears of the normal state: the window manager's restored
        // size comes in a later event, and a placing meanwhile would ask for
        // the maximised size (of a tool window, the size of a state refused
        // to it) in the normal state. And Qt may take that size before the
        // state, which the server has already.
        // The main window's placing gives it its size as well, and goes
        // ahead at once.
        if (event == KeptEvent::Resized && (f.tool || (f.placedByRule && !f.main))
            && f.maximisedState) {
            s.actions |= KeptAction::RecordMaximisedSize;
            s.rule = "resized into a maximised state";
        }
        // While the window manager has yet to confirm a place, the moves it
        // reports are its own. A window that follows the main window keeps
        // its size by its placing: only its place is the user's.
        if (placing == KeptState::Placed
            && (f.movedFromPlace || (f.sizedFromPlace && !f.follows))) {
            place = KeptState::UserPlaced;
            s.rule = "moved or sized by the user";
        }
        break;

    case KeptEvent::StateChanged:
        // Out of a maximised state the window manager puts the window back
        // where it stood before, which for a window placed by rule may be a
        // place taken with the frame expected: it goes where its placing
        // puts it now. A window the user placed goes back to the user's
        // place, and one that follows the main window keeps its own.
        if (f.leftMaximised && !f.follows && standsByRule(placing)) {
            place = KeptState::Placing;
            s.rule = "out of a maximised state: due its placing again";
        }
        break;

    case KeptEvent::MainWindowMoved:
        if (f.follows && f.visible && standsByRule(placing) && f.mainMoved) {
            place = KeptState::Placing;
            s.rule = "the main window moved: follows it";
        }
        break;

    case KeptEvent::FrameNews:
        break;

    case KeptEvent::Configured:
        if (placing == KeptState::Confirming && f.atAskedPlace) {
            place = KeptState::Placed;
            s.rule = "the window manager confirmed the place";
        }
        break;

    case KeptEvent::PlaceAsked:
        if (placing == KeptState::Confirming && !f.requestPending) {
            place = KeptState::Placed;
            s.rule = "already where it was asked to be";
        }
        return s;

    case KeptEvent::StateAnswered:
        if (state == KeptState::Refusing) {
            s.state = KeptState::Refused;
            s.rule = "the window manager answered the state asked";
        }
        return s;

    case KeptEvent::Review:
        if (!f.tool || !f.visible || state == KeptState::WithGroup)
            return s;
        if (f.notNormal) {
            s.actions = KeptAction::AskNormal;
            s.rule = "a tool window in a state not kept for it: asked back";
            // Elsewhere than under X11 the state changes at once.
            if (f.serverAnswers) {
                if (!putAside(state))
                    s.resume = state;
                s.state = KeptState::Refusing;
            } else {
                s.actions |= KeptAction::EmitStateKept;
            }
        } else if (state == KeptState::Refused && f.serverNormal) {
            // Done once the window manager has done it too: it applies
            // requests in order, so the state put right may still have been
            // on its way when the request that undoes it went.
            s.state = s.resume;
            s.actions = KeptAction::EmitStateKept;
            s.rule = "the server shows the tool window normal: state kept";
        }
        return s;

    case KeptEvent::GroupMinimised:
        // Some window managers minimise a window's transients with it,
        // others leave them open.
        if (f.visible && state != KeptState::WithGroup) {
            s.resume = putAside(state) ? resume : state;
            s.state = KeptState::WithGroup;
            s.actions = KeptAction::Minimise;
            s.rule = "minimised with the group";
        }
        return s;

    case KeptEvent::GroupRestored:
        if (state == KeptState::WithGroup) {
            s.state = resume;
            s.actions = KeptAction::RestoreState;
            s.rule = "restored with the group";
        }
        return s;
    }

    // Whatever the event, a window placed by rule is placed with its real
    // frame as soon as the window manager has told it and mapped the window
    // in its normal state, and again whenever the frame changes. Still at
    // the size of a refused state, it waits: every request would carry that
    // size. Still where the server had it maximised, it waits for the
    // window manager to give back its earlier place: openbox does that
    // after it has changed the state, and a placing before it would take
    // that answer for the user's resize (the main window stayed at the
    // place openbox gave back, its caption bar above the screen).
    if (f.placedByRule && f.readyToPlace && !f.maximisedSize && !f.atMaximisedArea
        && (place == KeptState::Placing || (standsByRule(place) && f.frameChanged))) {
        s.actions |= KeptAction::Place | KeptAction::EmitPlaced;
        if (!*s.rule)
            s.rule = place == KeptState::Placing ? "placed with the real frame"
                                                 : "placed again with a new frame";
        place = KeptState::Confirming;
    }
    return s;
}

KeptState KeeperRules::placeState(KeptState state, KeptState resume)
{
    return putAside(state) ? resume : state;
}

const char *KeeperRules::name(KeptState state)
{
    switch (state) {
    case KeptState::Unplaced: return "Unplaced";
    case KeptState::Placing: return "Placing";
    case KeptState::Confirming: return "Confirming";
    case KeptState::Placed: return "Placed";
    case KeptState::UserPlaced: return "UserPlaced";
    case KeptState::WithGroup: return "WithGroup";
    case KeptState::Refusing: return "Refusing";
    case KeptState::Refused: return "Refused";
    }
    return "?";
}

const char *KeeperRules::name(KeptEvent event)
{
    switch (event) {
    case KeptEvent::PlacingGiven: return "PlacingGiven";
    case KeptEvent::Shown: return "Shown";
    case KeptEvent::Moved: return "Moved";
    case KeptEvent::Resized: return "Resized";
    case KeptEvent::StateChanged: return "StateChanged";
    case KeptEvent::FrameNews: return "FrameNews";
    case KeptEvent::StateAnswered: return "StateAnswered";
    case KeptEvent::Configured: return "Configured";
    case KeptEvent::MainWindowMoved: return "MainWindowMoved";
    case KeptEvent::Review: return "Review";
    case KeptEvent::GroupMinimised: return "GroupMinimised";
    case KeptEvent::GroupRestored: return "GroupRestored";
    case KeptEvent::PlaceAsked: return "PlaceAsked";
    }
    return "?";
}
