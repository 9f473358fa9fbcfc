#include <QTest>

#include "KeeperRules.h"

// The window keeper's rules, one row each: a window's state, an event and
// what the keeper knew then (the X server's properties, configure
// notifications, maps, Qt's events, as the keeper reads them), against the
// state the window goes to and what the keeper does. Each row names the
// fault its rule guards against.
using S = KeptState;
using E = KeptEvent;
using A = KeptAction;

Q_DECLARE_METATYPE(KeptState)
Q_DECLARE_METATYPE(KeptEvent)
Q_DECLARE_METATYPE(KeptActions)

namespace {

// "ready frameChanged" and so on: the facts named are true.
KeptFacts facts(const char *names)
{
    KeptFacts f;
    const struct
    {
        const char *name;
        bool KeptFacts::*fact;
    } all[] = {
        {"placedByRule", &KeptFacts::placedByRule},
        {"follows", &KeptFacts::follows},
        {"tool", &KeptFacts::tool},
        {"main", &KeptFacts::main},
        {"visible", &KeptFacts::visible},
        {"ready", &KeptFacts::readyToPlace},
        {"frameChanged", &KeptFacts::frameChanged},
        {"maximisedSize", &KeptFacts::maximisedSize},
        {"maximisedState", &KeptFacts::maximisedState},
        {"atMaximisedArea", &KeptFacts::atMaximisedArea},
        {"notNormal", &KeptFacts::notNormal},
        {"serverNormal", &KeptFacts::serverNormal},
        {"serverAnswers", &KeptFacts::serverAnswers},
        {"mainMoved", &KeptFacts::mainMoved},
        {"moved", &KeptFacts::movedFromPlace},
        {"sized", &KeptFacts::sizedFromPlace},
        {"leftMaximised", &KeptFacts::leftMaximised},
        {"atAskedPlace", &KeptFacts::atAskedPlace},
        {"pending", &KeptFacts::requestPending},
    };
    for (const QByteArray &name : QByteArray(names).split(' ')) {
        if (name.isEmpty())
            continue;
        bool known = false;
        for (const auto &one : all) {
            if (name == one.name) {
                f.*one.fact = true;
                known = true;
            }
        }
        if (!known)
            qFatal("no such fact: %s", name.constData());
    }
    return f;
}

} // namespace

class tst_KeeperRules : public QObject
{
    Q_OBJECT

private slots:
    void step_data();
    void step();
};

void tst_KeeperRules::step_data()
{
    QTest::addColumn<KeptState>("state");
    QTest::addColumn<KeptState>("resume");
    QTest::addColumn<KeptEvent>("event");
    QTest::addColumn<QByteArray>("facts");
    QTest::addColumn<KeptState>("next");
    QTest::addColumn<KeptState>("nextResume");
    QTest::addColumn<KeptActions>("actions");

    const auto row = [](const char *name, S state, S resume, E event, const char *f, S next,
                        S nextResume, KeptActions actions) {
        QTest::newRow(name) << state << resume << event << QByteArray(f) << next << nextResume
                            << actions;
    };
    const KeptActions none;
    const KeptActions placeNow = A::Place | A::EmitPlaced;
    const S U = S::Unplaced;

    // Placing. A window given a placing is placed at once, with the frame
    // expected, or it would show wherever Qt puts it first.
    row("given", U, U, E::PlacingGiven, "", S::Placing, U, A::Place);
    row("given again, ready", S::UserPlaced, U, E::PlacingGiven, "placedByRule ready",
        S::Confirming, U, placeNow);
    // Placed with a frame Qt guessed, or before the window manager mapped
    // it (openbox centres a dialog when it maps it): the place is lost.
    row("real frame", S::Placing, U, E::FrameNews, "placedByRule ready", S::Confirming, U,
        placeNow);
    row("frame not told yet", S::Placing, U, E::FrameNews, "placedByRule", S::Placing, U, none);
    row("no placing", S::Placing, U, E::FrameNews, "ready", S::Placing, U, none);
    // Every request would carry the maximised size Qt still has: a popup
    // whose maximise was refused stayed at the size of the screen.
    row("maximised size", S::Placing, U, E::FrameNews, "placedByRule ready maximisedSize",
        S::Placing, U, none);
    // openbox gives an un-maximised window back its earlier place after it
    // has changed the state: a placing before that took the answer for the
    // user's resize, and the main window stayed with its caption bar above
    // the screen.
    row("un-maximised, not yet given back", S::Placed, U, E::StateChanged,
        "placedByRule ready leftMaximised atMaximisedArea", S::Placing, U, none);
    row("given back its place", S::Placing, U, E::Resized, "placedByRule ready main",
        S::Confirming, U, placeNow);
    // openbox gives an un-maximised window its borders after its state.
    row("new frame", S::Placed, U, E::FrameNews, "placedByRule ready frameChanged",
        S::Confirming, U, placeNow);
    row("new frame, confirming", S::Confirming, U, E::FrameNews,
        "placedByRule ready frameChanged", S::Confirming, U, placeNow);
    row("same frame", S::Placed, U, E::FrameNews, "placedByRule ready", S::Placed, U, none);
    row("new frame, user's place", S::UserPlaced, U, E::FrameNews,
        "placedByRule ready frameChanged", S::UserPlaced, U, none);
    // A placing that changes nothing is never confirmed: until then every
    // move of the user's was taken for the window manager's.
    row("asked, pending", S::Confirming, U, E::PlaceAsked, "pending", S::Confirming, U, none);
    row("asked, already there", S::Confirming, U, E::PlaceAsked, "", S::Placed, U, none);
    // The window manager's own moves before it confirms (its restore of an
    // un-maximised window) were taken for the user's.
    row("confirmed", S::Confirming, U, E::Configured, "atAskedPlace", S::Placed, U, none);
    row("not yet confirmed", S::Confirming, U, E::Configured, "", S::Confirming, U, none);
    row("moved while confirming", S::Confirming, U, E::Moved, "moved", S::Confirming, U, none);

    // The user's place. A popup the user moved went back beside its circle.
    row("moved by the user", S::Placed, U, E::Moved, "follows moved", S::UserPlaced, U, none);
    row("main window sized", S::Placed, U, E::Resized, "sized", S::UserPlaced, U, none);
    // A popup's size is its placing's, not the user's choice of a place.
    row("popup sized", S::Placed, U, E::Resized, "follows sized", S::Placed, U, none);
    row("not moved", S::Placed, U, E::Moved, "follows", S::Placed, U, none);
    // Qt takes a maximised size before the state, and hears of the normal
    // state before the size the window manager gives back: a window placed
    // by rule came back from a maximise at the maximised size.
    row("tool sized into maximised state", S::Placed, U, E::Resized, "tool maximisedState",
        S::Placed, U, A::RecordMaximisedSize);
    row("sized into maximised state", S::Placed, U, E::Resized, "placedByRule maximisedState",
        S::Placed, U, A::RecordMaximisedSize | A::RecordMaximisedArea);
    row("free window maximised", S::Unplaced, U, E::Resized, "maximisedState", S::Unplaced, U,
        none);
    // The main window's placing gives it its size: waiting for Qt to hear
    // of the restored one only let a user's move come before the placing.
    // What the server has it at is noted all the same.
    row("main window maximised", S::Placed, U, E::Resized, "placedByRule main maximisedState",
        S::Placed, U, A::RecordMaximisedArea);
    row("main window's frame maximised", S::Placed, U, E::FrameNews,
        "placedByRule main maximisedState", S::Placed, U, A::RecordMaximisedArea);
    row("tool window resized", S::Placed, U, E::Resized, "tool", S::Placed, U, none);

    // Out of a maximised state. The window manager's restore may be a place
    // taken with the frame expected: placed by rule again...
    row("un-maximised", S::Placed, U, E::StateChanged, "placedByRule ready leftMaximised",
        S::Confirming, U, placeNow);
    // ...but a main window the user had moved or sized filled the work area
    // again at every un-maximise.
    row("un-maximised, user's place", S::UserPlaced, U, E::StateChanged,
        "placedByRule ready leftMaximised", S::UserPlaced, U, none);
    row("popup un-maximised", S::Placed, U, E::StateChanged,
        "placedByRule ready follows leftMaximised", S::Placed, U, none);
    row("restored from the task bar", S::Placed, U, E::StateChanged, "placedByRule ready",
        S::Placed, U, none);

    // Following the main window. A popup shown again after the main window
    // moved opened far from its circle.
    row("shown after main moved", S::Placed, U, E::Shown, "follows mainMoved", S::Placing, U,
        A::Place);
    row("shown, not following", S::Placed, U, E::Shown, "mainMoved", S::Placed, U, none);
    row("shown, user's place", S::UserPlaced, U, E::Shown, "follows mainMoved", S::UserPlaced,
        U, none);
    row("shown, main in place", S::Placed, U, E::Shown, "follows", S::Placed, U, none);
    // An open popup stayed where it was when the main window was maximised.
    row("main moved", S::Placed, U, E::MainWindowMoved, "placedByRule ready follows visible mainMoved",
        S::Confirming, U, placeNow);
    row("main moved, hidden", S::Placed, U, E::MainWindowMoved, "placedByRule ready follows mainMoved",
        S::Placed, U, none);
    row("main moved, user's place", S::UserPlaced, U, E::MainWindowMoved,
        "placedByRule ready follows visible mainMoved", S::UserPlaced, U, none);
    row("main in place", S::Confirming, U, E::MainWindowMoved, "placedByRule ready follows visible",
        S::Confirming, U, none);
    row("main moved, not following", S::Placed, U, E::MainWindowMoved,
        "placedByRule ready visible mainMoved", S::Placed, U, none);

    // States refused to tool windows. A popup stayed maximised, or alone on
    // the task bar with no way back.
    row("tool maximised", S::Placed, U, E::Review, "tool visible notNormal serverAnswers",
        S::Refusing, S::Placed, A::AskNormal);
    row("tool maximised offscreen", S::Placed, U, E::Review, "tool visible notNormal", S::Placed,
        U, A::AskNormal | A::EmitStateKept);
    row("support maximised", S::Placed, U, E::Review, "visible notNormal serverAnswers", S::Placed,
        U, none);
    row("hidden tool", S::Placed, U, E::Review, "tool notNormal serverAnswers", S::Placed, U, none);
    row("asked again", S::Refusing, S::UserPlaced, E::Review, "tool visible notNormal serverAnswers",
        S::Refusing, S::UserPlaced, A::AskNormal);
    // The window manager's word that the window is normal may predate the
    // state it still has to apply: stateKept came before the maximise.
    row("no answer yet", S::Refusing, S::Placed, E::Review, "tool visible serverNormal",
        S::Refusing, S::Placed, none);
    row("answered", S::Refusing, S::Placed, E::StateAnswered, "", S::Refused, S::Placed, none);
    row("answer, not refusing", S::Placed, U, E::StateAnswered, "", S::Placed, U, none);
    row("kept", S::Refused, S::UserPlaced, E::Review, "tool visible serverNormal", S::UserPlaced,
        S::UserPlaced, A::EmitStateKept);
    row("server not normal yet", S::Refused, S::Placed, E::Review, "tool visible", S::Refused,
        S::Placed, none);

    // The group. With the main window minimised, a popup minimised with it
    // was asked back and restored the whole program.
    row("group minimised", S::Placed, U, E::GroupMinimised, "visible", S::WithGroup, S::Placed,
        A::Minimise);
    row("group minimised, hidden", S::Placed, U, E::GroupMinimised, "", S::Placed, U, none);
    row("group minimised, refusing", S::Refusing, S::UserPlaced, E::GroupMinimised, "visible",
        S::WithGroup, S::UserPlaced, A::Minimise);
    row("group minimised twice", S::WithGroup, S::Placed, E::GroupMinimised, "visible",
        S::WithGroup, S::Placed, none);
    row("in the group", S::WithGroup, S::Placed, E::Review, "tool visible notNormal serverAnswers",
        S::WithGroup, S::Placed, none);
    row("group restored", S::WithGroup, S::UserPlaced, E::GroupRestored, "", S::UserPlaced,
        S::UserPlaced, A::RestoreState);
    row("restored, not with the group", S::Placed, U, E::GroupRestored, "", S::Placed, U, none);

    // Put aside, a window's place still goes by the state it comes back to.
    row("placed while refused", S::Refused, S::Placing, E::FrameNews, "placedByRule ready",
        S::Refused, S::Confirming, placeNow);
    row("placed while refusing", S::Refusing, S::Placing, E::FrameNews, "placedByRule ready",
        S::Refusing, S::Confirming, placeNow);
    row("placing given in the group", S::WithGroup, S::UserPlaced, E::PlacingGiven, "",
        S::WithGroup, S::Placing, A::Place);
}

void tst_KeeperRules::step()
{
    QFETCH(KeptState, state);
    QFETCH(KeptState, resume);
    QFETCH(KeptEvent, event);
    QFETCH(QByteArray, facts);
    QFETCH(KeptState, next);
    QFETCH(KeptState, nextResume);
    QFETCH(KeptActions, actions);

    const KeptStep s = KeeperRules::step(state, resume, event, ::facts(facts.constData()));
    QCOMPARE(KeeperRules::name(s.state), KeeperRules::name(next));
    QCOMPARE(KeeperRules::name(s.resume), KeeperRules::name(nextResume));
    QCOMPARE(s.actions.toInt(), actions.toInt());
    // A decision is logged with its reason.
    QCOMPARE(*s.rule != '\0', s.state != state || s.resume != resume || s.actions);
}

QTEST_MAIN(tst_KeeperRules)
#include "tst_keeperrules.moc"
