/*
 * Tests the loader that builds components from a stored form definition onto a main window and
 * returns its errors as a list of texts, empty when every setting was taken. Each row builds a
 * definition with component() and reference(), loads it through load() into the fresh window that
 * init() makes, then finds what was made by its object name and checks it. Handlers are looked up
 * by name in a table of QVariant-wrapped callables, and panelHandlers() gives one of each event
 * type, all writing lines to m_calls. cleanup() destroys the window after every row, so each row
 * starts with no top-level widget left over.
 */
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QtTest>

#include "Exceptions.h"
#include "FormLoader.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPicture.h"
#include "TPopupMenu.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TThreeJumper.h"
#include "TTwoJumper.h"

namespace {

// Wraps a component's name so that a property value names another component of the definition
// rather than holding plain text; with no component of that name the loader reports an unknown
// component.
QVariant reference(const QString &name)
{
    return QVariant::fromValue(ComponentReference{name});
}

// A definition with only a name, class and optional parent: an empty geometry and no settings or
// events, so any error in a row comes from what the row adds.
ComponentDefinition component(const QString &name, const QString &className,
                              const QString &parent = QString())
{
    return {name, className, parent, QRect(), {}, {}};
}

} // namespace

// The loader builds a window from its stored definition. Its rules are
// tables: the classes a definition may name, and the published properties
// and events of each class.
class tst_FormLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every row; see its definition for the window it makes.
    void init();
    void cleanup();

    // Each _data function fills the rows of the test of the same name, which QtTest runs once per
    // row.
    void everyClassIsMade_data();
    void everyClassIsMade();
    void referencesTakeTheirOwnClassOnly_data();
    void referencesTakeTheirOwnClassOnly();
    void eventsBindToThePublishedEventOnly_data();
    void eventsBindToThePublishedEventOnly();
    void settingsGoThroughThePropertyWriter_data();
    void settingsGoThroughThePropertyWriter();
    void pictureIsReadFromItsData_data();
    void pictureIsReadFromItsData();
    void panelEventsFireWithTheirArguments_data();
    void panelEventsFireWithTheirArguments();
    void handlerOfAnotherTypeIsRefused_data();
    void handlerOfAnotherTypeIsRefused();

private:
    // Loads through a new loader bound to m_main, with the given handler table (none by default),
    // and returns the loader's errors.
    QStringList load(const FormDefinition &definition,
                     const FormLoader::HandlerTable &handlers = {});
    // Handlers of a test form, one of each event type; each writes its
    // calls to m_calls.
    FormLoader::HandlerTable panelHandlers();

    // Lines written by panelHandlers' handlers in the order they fire; cleared by init() and again
    // just before a row's action.
    QStringList m_calls;

    // The window every component is made on; reset in cleanup() so the test can check that no
    // top-level widget outlives it.
    std::unique_ptr<QMainWindow> m_main;
};

void tst_FormLoader::init()
{
    m_calls.clear();
    // A leftover top-level widget here would come from an earlier row and could be found by
    // findChild or take the test's events.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    m_main = std::make_unique<QMainWindow>();
    // Widget classes are expected on this central widget, not on the main window itself (see
    // everyClassIsMade).
    m_main->setCentralWidget(new QWidget);
}

void tst_FormLoader::cleanup()
{
    m_main.reset();
    // Destroying the window must take every made component with it; a component made as a
    // top-level widget would still be listed here.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QStringList tst_FormLoader::load(const FormDefinition &definition,
                                 const FormLoader::HandlerTable &handlers)
{
    // The loader lives only for this call, yet what it made stays: tests look components up on
    // m_main after load returns.
    FormLoader loader(m_main.get(), handlers);
    return loader.load(definition);
}

void tst_FormLoader::everyClassIsMade_data()
{
    QTest::addColumn<QString>("className");
    // True rows expect the central widget as parent; false rows (menus, menu items and
    // TSetupSupporter) expect the main window itself.
    QTest::addColumn<bool>("widget"); // sits on the window's client area
    for (const char *name : {"TBoardImage", "TBoardHighlight", "TRadioPanel", "TTwoJumper",
                             "TThreeJumper", "TLabel", "TComboBox"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    for (const char *name : {"TMainMenu", "TPopupMenu", "TMenuItem", "TSetupSupporter"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

void tst_FormLoader::everyClassIsMade()
{
    QFETCH(QString, className);
    QFETCH(bool, widget);
    // A bare component of any listed class loads without a single error.
    QCOMPARE(load({component(QStringLiteral("Made"), className)}), QStringList());
    // findChild searches all descendants by object name, so it finds widgets on the central widget
    // and plain children of the window alike.
    QObject *made = m_main->findChild<QObject *>(QStringLiteral("Made"));
    QVERIFY(made);
    // The meta object's class name must be exactly the one named, so a base class made in its
    // place fails.
    QCOMPARE(QString::fromLatin1(made->metaObject()->className()), className);
    // The cast is only reached for widget rows, whose made object is a QWidget.
    if (widget)
        QCOMPARE(static_cast<QWidget *>(made)->parentWidget(), m_main->centralWidget());
    else
        QCOMPARE(made->parent(), m_main.get());
}

// A reference property takes a component of its class or a derived one;
// any other component is refused with an error, never stored cast to null.
void tst_FormLoader::referencesTakeTheirOwnClassOnly_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("target"); // the class of the component it names
    QTest::addColumn<QString>("error");  // empty: taken

    QTest::newRow("RadioPanel") << "TBoardHighlight" << "RadioPanel" << "TRadioPanel" << "";
    QTest::newRow("RadioPanel naming a label")
        << "TBoardHighlight" << "RadioPanel" << "TLabel" << "Owner.RadioPanel: cannot be written";
    QTest::newRow("First") << "TBoardImage" << "First" << "TBoardHighlight" << "";
    QTest::newRow("First naming a panel")
        << "TBoardImage" << "First" << "TRadioPanel" << "Owner.First: cannot be written";
    QTest::newRow("Menu") << "TBoardImage" << "Menu" << "TMainMenu" << "";
    QTest::newRow("Menu naming a popup menu")
        << "TBoardImage" << "Menu" << "TPopupMenu" << "Owner.Menu: cannot be written";
    QTest::newRow("PopupMenu") << "TBoardImage" << "PopupMenu" << "TPopupMenu" << "";
    // Stretch is no reference property, so even a component of a fitting kind is refused.
    QTest::newRow("not a reference")
        << "TBoardImage" << "Stretch" << "TPopupMenu" << "Owner.Stretch: cannot be written";
    // An empty target class leaves Target out of the definition, so the reference names nothing.
    QTest::newRow("unknown component")
        << "TBoardImage" << "First" << "" << "Owner.First: unknown component";
}

void tst_FormLoader::referencesTakeTheirOwnClassOnly()
{
    QFETCH(QString, className);
    QFETCH(QString, property);
    QFETCH(QString, target);
    QFETCH(QString, error);

    ComponentDefinition owner = component(QStringLiteral("Owner"), className);
    owner.properties.append({property, reference(QStringLiteral("Target"))});
    FormDefinition definition{owner};
    // Only rows with a class add the named component; the "unknown component" row has none.
    if (!target.isEmpty())
        definition << component(QStringLiteral("Target"), target);
    // A refused reference gives exactly one error; the owner is made all the same, as the check
    // below requires.
    QCOMPARE(load(definition), error.isEmpty() ? QStringList() : QStringList{error});

    QObject *object = m_main->findChild<QObject *>(QStringLiteral("Owner"));
    QVERIFY(object);
    // On success the property reads back the very Target object, not a copy or null.
    if (error.isEmpty())
        QCOMPARE(qvariant_cast<QObject *>(object->property(property.toLatin1())),
                 m_main->findChild<QObject *>(QStringLiteral("Target")));
}

void tst_FormLoader::eventsBindToThePublishedEventOnly_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("published");

    QTest::newRow("two-pin jumper click") << "TTwoJumper" << "OnClick" << true;
    QTest::newRow("three-pin jumper click") << "TThreeJumper" << "OnClick" << true;
    QTest::newRow("menu item click") << "TMenuItem" << "OnClick" << true;
    QTest::newRow("circle click") << "TBoardHighlight" << "OnClick" << true;
    QTest::newRow("panel click") << "TBoardImage" << "OnClick" << true;
    QTest::newRow("panel double click") << "TBoardImage" << "OnDblClick" << true;
    QTest::newRow("combo box change") << "TComboBox" << "OnChange" << true;
    QTest::newRow("option panel entry") << "TRadioPanel" << "OnEnter" << true;
    // A label and a combo box are made fine but do not publish these events, so binding them
    // fails.
    QTest::newRow("label click") << "TLabel" << "OnClick" << false;
    QTest::newRow("combo box entry") << "TComboBox" << "OnEnter" << false;
    QTest::newRow("a setting, not an event") << "TBoardImage" << "Stretch" << false;
}

void tst_FormLoader::eventsBindToThePublishedEventOnly()
{
    QFETCH(QString, className);
    QFETCH(QString, event);
    QFETCH(bool, published);

    QList<QObject *> senders;
    ComponentDefinition def = component(QStringLiteral("Source"), className);
    def.events.append({event, QStringLiteral("Handler")});
    // Records each sender, so that calling the bound handler shows it is the one from the table.
    const TNotifyEvent record = [&](QObject *sender) { senders << sender; };
    // The event names the handler "Handler", which this table maps to the recording callable.
    const QStringList errors =
        load({def}, {{QStringLiteral("Handler"), QVariant::fromValue(record)}});
    QObject *source = m_main->findChild<QObject *>(QStringLiteral("Source"));
    QVERIFY(source);
    if (!published) {
        // An unpublished event names only the component and the event, and no handler is stored.
        QCOMPARE(errors, QStringList{QStringLiteral("Source: no event %1").arg(event)});
        return;
    }
    QCOMPARE(errors, QStringList());
    // The event property reads back as a TNotifyEvent; calling it with the source must reach
    // record with that same object.
    const auto handler = source->property(event.toLatin1()).value<TNotifyEvent>();
    QVERIFY(handler);
    handler(source);
    QCOMPARE(senders, QList<QObject *>{source});
}

// Settings of every kind reach the class's own writer: texts, sets by
// their keys, a field of a value property; what a class does not publish
// is an error naming the component and the setting.
void tst_FormLoader::settingsGoThroughThePropertyWriter_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected"); // invalid: not taken
    QTest::addColumn<QString>("error");

    // The ampersand is kept as stored, with nothing stripped from the caption.
    QTest::newRow("label caption") << "TLabel" << "Caption" << QVariant("X&1")
                                   << QVariant("X&1") << "";
    QTest::newRow("label alignment") << "TLabel" << "Alignment" << QVariant("taRightJustify")
                                     << QVariant::fromValue(taRightJustify) << "";
    QTest::newRow("menu item caption") << "TMenuItem" << "Caption" << QVariant("&Exit")
                                       << QVariant("&Exit") << "";
    QTest::newRow("set") << "TRadioPanel" << "FinalAnchors" << QVariant("[akLeft,akBottom]")
                         << QVariant::fromValue(TAnchors(akLeft | akBottom)) << "";
    // Sets are read from either spelling: a bracketed comma list or keys joined by a bar.
    QTest::newRow("set, other spelling") << "TRadioPanel" << "FinalAnchors"
                                         << QVariant("akTop|akRight")
                                         << QVariant::fromValue(TAnchors(akTop | akRight)) << "";
    // One unknown key refuses the whole value, and the error quotes the stored text as it was.
    QTest::newRow("set with an unknown key")
        << "TRadioPanel" << "FinalAnchors" << QVariant("[akLeft,akMiddle]") << QVariant()
        << "Source.FinalAnchors: unknown value [akLeft,akMiddle]";
    QTest::newRow("enumeration") << "TBoardImage" << "Align" << QVariant("alClient")
                                 << QVariant::fromValue(alClient) << "";
    // A dotted name writes one field of a value property and leaves the rest of it as it was.
    QTest::newRow("field of a value property") << "TBoardImage" << "Constraints.MaxWidth"
                                               << QVariant(321) << QVariant(321) << "";
    QTest::newRow("unknown field") << "TBoardImage" << "Constraints.Width" << QVariant(1)
                                   << QVariant() << "Source.Constraints.Width: no such property";
    // Stretch holds a plain value with no fields, so a dotted name under it is no property.
    QTest::newRow("field of a plain property") << "TBoardImage" << "Stretch.Width" << QVariant(1)
                                               << QVariant()
                                               << "Source.Stretch.Width: no such property";
    QTest::newRow("unknown property") << "TLabel" << "Colour" << QVariant(1) << QVariant()
                                      << "Source.Colour: no such property";
}

void tst_FormLoader::settingsGoThroughThePropertyWriter()
{
    QFETCH(QString, className);
    QFETCH(QString, property);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    QFETCH(QString, error);

    ComponentDefinition def = component(QStringLiteral("Source"), className);
    def.properties.append({property, stored});
    QCOMPARE(load({def}), error.isEmpty() ? QStringList() : QStringList{error});
    // An invalid expected value marks a row whose setting is refused; only its error is checked.
    if (!expected.isValid())
        return;
    QObject *source = m_main->findChild<QObject *>(QStringLiteral("Source"));
    QVERIFY(source);
    // A setting's name is one property name or a property and a field joined by a dot.
    const QStringList path = property.split(QLatin1Char('.'));
    QVariant actual = source->property(path.first().toLatin1());
    if (path.size() == 2) {
        // The field can only be read if the property's type has a meta object, that is, is a
        // gadget.
        const QMetaObject *gadget = actual.metaType().metaObject();
        QVERIFY(gadget);
        // Reads the named field out of the value held by the variant; only the MaxWidth row gets
        // here with two parts.
        actual = gadget->property(gadget->indexOfProperty(path.last().toLatin1()))
                     .readOnGadget(actual.constData());
    }
    QCOMPARE(actual, expected);
}

// A picture is read by the reader of its type from the data a definition
// holds for it, and reaches the panel through the panel's own writer, which
// copies it: the panel sizes itself to it and shares its pixels.
void tst_FormLoader::pictureIsReadFromItsData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("reader"); // a reader for pictures is set
    QTest::addColumn<QString>("error"); // how the error starts; empty: read

    // The same photograph feeds every row; only the damaged row cuts it short.
    QFile file(QStringLiteral(SETTINGS_SOURCE_DIR "/app/card.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray photograph = file.readAll();
    QTest::newRow("JPEG data") << photograph << true << "";
    // The cut data ends partway, so the JPEG reader fails; only the start of the message is fixed,
    // the rest comes from the decoder.
    QTest::newRow("damaged data") << photograph.left(5000) << true
                                  << "Source.Picture: JPEG error: ";
    // Without a reader for the picture type, raw bytes cannot be written to Picture at all.
    QTest::newRow("no reader for pictures")
        << photograph << false << "Source.Picture: cannot be written";
}

void tst_FormLoader::pictureIsReadFromItsData()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, reader);
    QFETCH(QString, error);

    ComponentDefinition def = component(QStringLiteral("Source"), QStringLiteral("TBoardImage"));
    def.properties.append({QStringLiteral("Picture"), data});
    FormLoader loader(m_main.get(), {});
    // A guarded pointer turns null once the reader's picture is destroyed, which the check after
    // loading relies on.
    QPointer<TPicture> made;
    qint64 pixels = 0;
    if (reader) {
        // The reader is called with the stored value and an object to own what it makes; its
        // result is what the panel's writer receives.
        loader.setValueReader(QMetaType::fromType<TPicture *>(),
                              [&](const QVariant &stored, QObject *holder) {
                                  // Parented to the holder, so the loader can drop this picture
                                  // once the panel holds its copy.
                                  made = new TPicture(holder);
                                  made->loadFromJpeg(stored.toByteArray());
                                  // The cache key of the pixels read; the panel's copy must keep
                                  // it, showing the pixels were shared, not decoded again.
                                  pixels = made->graphic().cacheKey();
                                  return QVariant::fromValue(made.data());
                              });
    }
    const QStringList errors = loader.load({def});
    auto *board = m_main->findChild<TBoardImage *>(QStringLiteral("Source"));
    QVERIFY(board);
    // Holds in every row; in the row without a reader no picture was ever made.
    QVERIFY(!made); // the reader's own picture is gone once copied

    if (!error.isEmpty()) {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
        // On failure the panel has no picture and keeps its size of 105 by 105.
        QVERIFY(!board->Picture()->hasGraphic());
        QCOMPARE(board->size(), QSize(105, 105));
        return;
    }
    QCOMPARE(errors, QStringList());
    // The property and the getter give the same picture object, the panel's own.
    QCOMPARE(board->property("Picture").value<TPicture *>(), board->Picture());
    QCOMPARE(board->Picture()->graphic().cacheKey(), pixels);
    QCOMPARE(board->size(), QSize(600, 447)); // AutoSize took the picture's size
}

FormLoader::HandlerTable tst_FormLoader::panelHandlers()
{
    // The button's number indexes this string: 0 gives L, 1 gives R, 2 gives M.
    const auto button = [](TMouseButton b) { return QString(QStringLiteral("LRM").at(int(b))); };
    // Every handler's line starts with the handler's name and the sender's object name; a null
    // sender leaves only the trailing space.
    const auto call = [this](const QString &handler, QObject *sender) {
        m_calls << handler + QLatin1Char(' ') + (sender ? sender->objectName() : QString());
    };
    // Mouse handlers add the button letter, the shift state as a number and the point, e.g. "Down
    // Panel R 17 15,25".
    const auto mouse = [this, call, button](const char *name) {
        return QVariant::fromValue(TMouseEvent(
            [this, call, button, name](QObject *sender, TMouseButton b, TShiftState shift, int x,
                                       int y) {
                call(QString::fromLatin1(name), sender);
                // Appends to the line that call() has just added.
                m_calls.last() +=
                    QStringLiteral(" %1 %2 %3,%4").arg(button(b)).arg(shift).arg(x).arg(y);
            }));
    };
    // Notify handlers write only their name and the sender.
    const auto notify = [call](const char *name) {
        return QVariant::fromValue(TNotifyEvent(
            [call, name](QObject *sender) { call(QString::fromLatin1(name), sender); }));
    };
    // Keys are the handler names the event bindings give; Move alone is a mouse-move handler, with
    // no button.
    return {
        {QStringLiteral("Click"), notify("Click")},
        {QStringLiteral("DblClick"), notify("DblClick")},
        {QStringLiteral("Down"), mouse("Down")},
        {QStringLiteral("Up"), mouse("Up")},
        {QStringLiteral("Move"), QVariant::fromValue(TMouseMoveEvent(
                                     [this, call](QObject *sender, TShiftState shift, int x,
                                                  int y) {
                                         call(QStringLiteral("Move"), sender);
                                         m_calls.last() += QStringLiteral(" %1 %2,%3")
                                                               .arg(shift).arg(x).arg(y);
                                     }))},
    };
}

namespace {

// A picture panel away from the window's corner, not centring itself, with
// the given events bound to handlers.
ComponentDefinition panelWithEvents(const QList<EventBinding> &events)
{
    // Placed at (40, 30), 200 by 150; CenterOnForm false keeps it there, so points mapped from the
    // panel land on it.
    ComponentDefinition panel{QStringLiteral("Panel"), QStringLiteral("TBoardImage"), QString(),
                              QRect(40, 30, 200, 150),
                              {{QStringLiteral("CenterOnForm"), false}}, events};
    return panel;
}

// Acts on the panel as the window system does, through the window, at
// points given in the panel's own coordinates: "click", "drag"
// (press, move by (20, 10) with the button held, release) or "dclick".
void actOnPanel(QMainWindow *main, const QString &action, Qt::MouseButton button,
                Qt::KeyboardModifiers keys, QPoint at)
{
    auto *panel = main->findChild<QWidget *>(QStringLiteral("Panel"));
    // Events go to the native window, so Qt routes them down to the panel as for real input.
    QWindow *window = main->windowHandle();
    // The panel's point mapped into the main window's coordinates, which are the window handle's.
    const QPoint start = panel->mapTo(main, at);
    if (action == QLatin1String("click")) {
        QTest::mouseClick(window, button, keys, start);
    } else if (action == QLatin1String("drag")) {
        // In the panel's terms a drag from (15, 25) ends at (35, 35), where the Move and Up lines
        // of the drag row are.
        const QPoint end = start + QPoint(20, 10);
        QTest::mousePress(window, button, keys, start);
        QTest::mouseMove(window, end);
        QTest::mouseRelease(window, button, keys, end);
    } else {
        // Any action other than "click" or "drag" is a double click.
        QTest::mouseDClick(window, button, keys, start);
    }
}

} // namespace

// A definition binds all five events of the picture panel; each handler
// gets the panel, the button, the keys and buttons held, and the pointer's
// place in the panel.
void tst_FormLoader::panelEventsFireWithTheirArguments_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QStringList>("calls");

    // A right or middle click gives no Click line; only the left button does, between Down and Up.
    QTest::newRow("OnMouseDown: right click, Shift held")
        << "click" << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << QStringList{"Down Panel R 17 15,25", "Up Panel R 1 15,25"};
    QTest::newRow("OnMouseUp: middle click, Ctrl held")
        << "click" << Qt::MiddleButton << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringList{"Down Panel M 36 15,25", "Up Panel M 4 15,25"};
    QTest::newRow("OnClick: left click")
        << "click" << Qt::LeftButton << Qt::KeyboardModifiers()
        << QStringList{"Down Panel L 8 15,25", "Click Panel", "Up Panel L 0 15,25"};
    // The Move line comes during the drag, and Click still fires on release after it.
    QTest::newRow("OnMouseMove: left drag")
        << "drag" << Qt::LeftButton << Qt::KeyboardModifiers()
        << QStringList{"Down Panel L 8 15,25", "Move Panel 8 35,35", "Click Panel",
                       "Up Panel L 0 35,35"};
    // DblClick comes after the first release and before the second press, which brings a Down and
    // Up of its own.
    QTest::newRow("OnDblClick: left double click")
        << "dclick" << Qt::LeftButton << Qt::KeyboardModifiers()
        << QStringList{"Down Panel L 8 15,25", "Click Panel",       "Up Panel L 0 15,25",
                       "DblClick Panel",       "Down Panel L 72 15,25", "Up Panel L 0 15,25"};
}

void tst_FormLoader::panelEventsFireWithTheirArguments()
{
    QFETCH(QString, action);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QStringList, calls);

    const ComponentDefinition panel = panelWithEvents({
        {QStringLiteral("OnClick"), QStringLiteral("Click")},
        {QStringLiteral("OnDblClick"), QStringLiteral("DblClick")},
        {QStringLiteral("OnMouseDown"), QStringLiteral("Down")},
        {QStringLiteral("OnMouseMove"), QStringLiteral("Move")},
        {QStringLiteral("OnMouseUp"), QStringLiteral("Up")},
    });
    // All five bindings name handlers of their own type, so the load reports nothing.
    QCOMPARE(load({panel}, panelHandlers()), QStringList());
    m_main->show();
    // Synthesised mouse events need the window exposed to reach it.
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));

    // The pointer comes onto the panel first, so that the action starts
    // where it is.
    const QPoint at(15, 25);
    auto *panelWidget = m_main->findChild<QWidget *>(QStringLiteral("Panel"));
    // (5, 5) lies outside the panel, so only the second move lands on it and records a single
    // Move.
    QTest::mouseMove(m_main->windowHandle(), QPoint(5, 5));
    QTest::mouseMove(m_main->windowHandle(), panelWidget->mapTo(m_main.get(), at));
    // QTRY_COMPARE runs the event loop until the move has been delivered.
    QTRY_COMPARE(m_calls, QStringList{QStringLiteral("Move Panel 0 15,25")});
    // Cleared so that only the action's own calls are compared.
    m_calls.clear();

    actOnPanel(m_main.get(), action, button, keys, at);
    // Compares the exact order of calls, not just which handlers ran.
    QCOMPARE(m_calls, calls);
}

// An event takes only a handler of its own type; any other is refused with
// the component, the event and the handler named, and the event stays
// unbound.
void tst_FormLoader::handlerOfAnotherTypeIsRefused_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("error");

    QTest::newRow("notify handler, mouse event")
        << "OnMouseDown" << "Click"
        << "Panel.OnMouseDown: handler Click handles a notify event, not a mouse event";
    QTest::newRow("mouse handler, notify event")
        << "OnClick" << "Up"
        << "Panel.OnClick: handler Up handles a mouse event, not a notify event";
    QTest::newRow("mouse handler, mouse-move event")
        << "OnMouseMove" << "Down"
        << "Panel.OnMouseMove: handler Down handles a mouse event, not a mouse-move event";
    QTest::newRow("mouse-move handler, mouse event")
        << "OnMouseUp" << "Move"
        << "Panel.OnMouseUp: handler Move handles a mouse-move event, not a mouse event";
}

void tst_FormLoader::handlerOfAnotherTypeIsRefused()
{
    QFETCH(QString, event);
    QFETCH(QString, handler);
    QFETCH(QString, error);

    // Exactly one error: the only binding is refused.
    QCOMPARE(load({panelWithEvents({{event, handler}})}, panelHandlers()), QStringList{error});
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    // A drag sends a press, a move and a release, enough to fire any of the events if one had been
    // bound anyway.
    actOnPanel(m_main.get(), QStringLiteral("drag"), Qt::LeftButton, {}, QPoint(15, 25));
    QCOMPARE(m_calls, QStringList());
}

// QTEST_MAIN makes the QApplication that widgets and the top-level checks need.
QTEST_MAIN(tst_FormLoader)
#include "tst_formloader.moc"
