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

QVariant reference(const QString &name)
{
    return QVariant::fromValue(ComponentReference{name});
}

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
    void init();
    void cleanup();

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

private:
    QStringList load(const FormDefinition &definition,
                     const FormLoader::HandlerTable &handlers = {});

    std::unique_ptr<QMainWindow> m_main;
};

void tst_FormLoader::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    m_main = std::make_unique<QMainWindow>();
    m_main->setCentralWidget(new QWidget);
}

void tst_FormLoader::cleanup()
{
    m_main.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QStringList tst_FormLoader::load(const FormDefinition &definition,
                                 const FormLoader::HandlerTable &handlers)
{
    FormLoader loader(m_main.get(), handlers);
    return loader.load(definition);
}

void tst_FormLoader::everyClassIsMade_data()
{
    QTest::addColumn<QString>("className");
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
    QCOMPARE(load({component(QStringLiteral("Made"), className)}), QStringList());
    QObject *made = m_main->findChild<QObject *>(QStringLiteral("Made"));
    QVERIFY(made);
    QCOMPARE(QString::fromLatin1(made->metaObject()->className()), className);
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
    QTest::newRow("not a reference")
        << "TBoardImage" << "Stretch" << "TPopupMenu" << "Owner.Stretch: cannot be written";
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
    if (!target.isEmpty())
        definition << component(QStringLiteral("Target"), target);
    QCOMPARE(load(definition), error.isEmpty() ? QStringList() : QStringList{error});

    QObject *object = m_main->findChild<QObject *>(QStringLiteral("Owner"));
    QVERIFY(object);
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
    const QStringList errors =
        load({def}, {{QStringLiteral("Handler"), [&](QObject *sender) { senders << sender; }}});
    QObject *source = m_main->findChild<QObject *>(QStringLiteral("Source"));
    QVERIFY(source);
    if (!published) {
        QCOMPARE(errors, QStringList{QStringLiteral("Source: no event %1").arg(event)});
        return;
    }
    QCOMPARE(errors, QStringList());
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

    QTest::newRow("label caption") << "TLabel" << "Caption" << QVariant("X&1")
                                   << QVariant("X&1") << "";
    QTest::newRow("label alignment") << "TLabel" << "Alignment" << QVariant("taRightJustify")
                                     << QVariant::fromValue(taRightJustify) << "";
    QTest::newRow("menu item caption") << "TMenuItem" << "Caption" << QVariant("&Exit")
                                       << QVariant("&Exit") << "";
    QTest::newRow("set") << "TRadioPanel" << "FinalAnchors" << QVariant("[akLeft,akBottom]")
                         << QVariant::fromValue(TAnchors(akLeft | akBottom)) << "";
    QTest::newRow("set, other spelling") << "TRadioPanel" << "FinalAnchors"
                                         << QVariant("akTop|akRight")
                                         << QVariant::fromValue(TAnchors(akTop | akRight)) << "";
    QTest::newRow("set with an unknown key")
        << "TRadioPanel" << "FinalAnchors" << QVariant("[akLeft,akMiddle]") << QVariant()
        << "Source.FinalAnchors: unknown value [akLeft,akMiddle]";
    QTest::newRow("enumeration") << "TBoardImage" << "Align" << QVariant("alClient")
                                 << QVariant::fromValue(alClient) << "";
    QTest::newRow("field of a value property") << "TBoardImage" << "Constraints.MaxWidth"
                                               << QVariant(321) << QVariant(321) << "";
    QTest::newRow("unknown field") << "TBoardImage" << "Constraints.Width" << QVariant(1)
                                   << QVariant() << "Source.Constraints.Width: no such property";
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
    if (!expected.isValid())
        return;
    QObject *source = m_main->findChild<QObject *>(QStringLiteral("Source"));
    QVERIFY(source);
    const QStringList path = property.split(QLatin1Char('.'));
    QVariant actual = source->property(path.first().toLatin1());
    if (path.size() == 2) {
        const QMetaObject *gadget = actual.metaType().metaObject();
        QVERIFY(gadget);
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

    QFile file(QStringLiteral(SETTINGS_SOURCE_DIR "/app/card.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray photograph = file.readAll();
    QTest::newRow("JPEG data") << photograph << true << "";
    QTest::newRow("damaged data") << photograph.left(5000) << true
                                  << "Source.Picture: JPEG error: ";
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
    QPointer<TPicture> made;
    qint64 pixels = 0;
    if (reader) {
        loader.setValueReader(QMetaType::fromType<TPicture *>(),
                              [&](const QVariant &stored, QObject *holder) {
                                  made = new TPicture(holder);
                                  made->loadFromJpeg(stored.toByteArray());
                                  pixels = made->graphic().cacheKey();
                                  return QVariant::fromValue(made.data());
                              });
    }
    const QStringList errors = loader.load({def});
    auto *board = m_main->findChild<TBoardImage *>(QStringLiteral("Source"));
    QVERIFY(board);
    QVERIFY(!made); // the reader's own picture is gone once copied

    if (!error.isEmpty()) {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
        QVERIFY(!board->Picture()->hasGraphic());
        QCOMPARE(board->size(), QSize(105, 105));
        return;
    }
    QCOMPARE(errors, QStringList());
    QCOMPARE(board->property("Picture").value<TPicture *>(), board->Picture());
    QCOMPARE(board->Picture()->graphic().cacheKey(), pixels);
    QCOMPARE(board->size(), QSize(600, 447)); // AutoSize took the picture's size
}

QTEST_MAIN(tst_FormLoader)
#include "tst_formloader.moc"
