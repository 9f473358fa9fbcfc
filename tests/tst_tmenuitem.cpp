/*
 * Qt Test cases for TMenuItem and TMainMenu. Items are created with a plain QObject owner on the
 * stack and added to a TMainMenu bound to a QMenuBar, or to another item. They are checked through
 * their caption, check mark, separator state, shortcut and child order. Several checks go through
 * setProperty and property with "Caption", "Checked" and "ShortCut", so those names must keep
 * working as Qt properties.
 */
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "TMainMenu.h"
#include "TMenuItem.h"

// Menu items: captions with their "&", check marks that belong to the click
// handler, and child items in menu order.
class tst_TMenuItem : public QObject
{
    Q_OBJECT

private slots:
    void checkMarkIsTheHandlersToSet_data();
    void checkMarkIsTheHandlersToSet();
    void captionKeepsItsAmpersand();
    void itemsStayInInsertionOrder();
    void dashCaptionMakesASeparator_data();
    void dashCaptionMakesASeparator();
    void shortCutIsWrittenAsText();
    void findByExactCaption_data();
    void findByExactCaption();
};

void tst_TMenuItem::checkMarkIsTheHandlersToSet_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("handlerSets"); // -1: the handler leaves the mark alone
    QTest::addColumn<bool>("expected");

    QTest::newRow("checked, untouched") << true << -1 << true;
    QTest::newRow("unchecked, untouched") << false << -1 << false;
    // The final mark is whatever the handler sets. In the "untouched" rows it stays as it was, so
    // triggering alone never toggles it.
    QTest::newRow("checked, handler unchecks") << true << 0 << false;
    QTest::newRow("unchecked, handler checks") << false << 1 << true;
    QTest::newRow("checked, handler checks") << true << 1 << true;
}

void tst_TMenuItem::checkMarkIsTheHandlersToSet()
{
    QFETCH(bool, checked);
    QFETCH(int, handlerSets);
    QFETCH(bool, expected);

    QObject owner;
    auto *item = new TMenuItem(&owner);
    item->setCaption(QStringLiteral("Clock &Rate"));
    item->setChecked(checked);
    int clicks = 0;
    // Captures by reference and runs inside trigger, so clicks is already 1 when trigger returns.
    item->setOnClick([&](QObject *sender) {
        ++clicks;
        // On failure, QCOMPARE returns from the lambda rather than the test, but the failure is
        // still recorded.
        QCOMPARE(sender, item);
        // The handler sees the mark as it stood before the choice.
        QCOMPARE(item->isChecked(), checked);
        if (handlerSets >= 0)
            item->setChecked(handlerSets == 1);
    });
    // Choosing the item from its menu triggers the action.
    item->trigger();
    QCOMPARE(clicks, 1);
    QCOMPARE(item->isChecked(), expected);
    // An unchecked item shows no empty check box.
    QCOMPARE(item->isCheckable(), expected);
    // The Checked property must report the same state as isChecked.
    QCOMPARE(item->property("Checked").toBool(), expected);
}

void tst_TMenuItem::captionKeepsItsAmpersand()
{
    QObject owner;
    QMenuBar bar;
    TMainMenu menu(&owner, &bar);
    auto *settings = new TMenuItem(&owner);
    // Set through the property system to check that path as well as setCaption.
    settings->setProperty("Caption", QStringLiteral("&Settings"));
    menu.add(settings);
    auto *entry = new TMenuItem(&owner);
    entry->setCaption(QStringLiteral("&Communication Protocol"));
    settings->add(entry);

    QCOMPARE(settings->caption(), QStringLiteral("&Settings"));
    // The menu bar action keeps the "&" unchanged, so Qt can use it as the mnemonic.
    QCOMPARE(bar.actions().value(0)->text(), QStringLiteral("&Settings"));
    QVERIFY(settings->menu());
    QCOMPARE(settings->menu()->title(), QStringLiteral("&Settings"));
    QCOMPARE(entry->caption(), QStringLiteral("&Communication Protocol"));
    // Renaming an item that already has a submenu must retitle that submenu.
    settings->setCaption(QStringLiteral("&Options"));
    QCOMPARE(settings->menu()->title(), QStringLiteral("&Options"));
}

void tst_TMenuItem::dashCaptionMakesASeparator_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("separator");
    QTest::newRow("dash") << "-" << true;
    // Only a caption of exactly one dash makes a separator; longer dashes or a dash inside text do
    // not.
    QTest::newRow("two dashes") << "--" << false;
    QTest::newRow("dash in a caption") << "Export - PDF" << false;
    QTest::newRow("plain caption") << "&Exit" << false;
}

// A separator shows no text: Qt draws a separator's text as a heading, so a
// "-" would show up as a stray dash on the line.
void tst_TMenuItem::dashCaptionMakesASeparator()
{
    QFETCH(QString, caption);
    QFETCH(bool, separator);
    QObject owner;
    TMenuItem item(&owner);
    item.setProperty("Caption", caption);
    QCOMPARE(item.isSeparator(), separator);
    QCOMPARE(item.caption(), caption);
    QCOMPARE(item.text(), separator ? QString() : caption);
    // A separator given a caption again is an item again.
    item.setCaption(QStringLiteral("&Print"));
    QVERIFY(!item.isSeparator());
    QCOMPARE(item.text(), QStringLiteral("&Print"));
}

void tst_TMenuItem::shortCutIsWrittenAsText()
{
    QObject owner;
    TMenuItem item(&owner);
    // QObject::setProperty returns true only for a declared property, so this also checks that
    // ShortCut is one.
    QVERIFY(item.setProperty("ShortCut", QStringLiteral("Ctrl+P")));
    QCOMPARE(item.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(item.property("ShortCut").toString(), QStringLiteral("Ctrl+P"));
    // An empty text clears the shortcut.
    item.setShortCutText(QString());
    QVERIFY(item.shortcut().isEmpty());
}

void tst_TMenuItem::itemsStayInInsertionOrder()
{
    QObject owner;
    QMenuBar bar;
    TMainMenu menu(&owner, &bar);
    auto make = [&](const char *caption) {
        auto *item = new TMenuItem(&owner);
        item->setCaption(QString::fromLatin1(caption));
        return item;
    };
    auto captions = [](const QList<TMenuItem *> &items) {
        QStringList list;
        for (const TMenuItem *item : items)
            list << item->caption();
        return list;
    };
    TMenuItem *file = make("&File");
    menu.add(file);
    menu.add(make("&Help"));
    menu.insert(1, make("&Settings"));
    menu.insert(7, make("&Last")); // past the end: appended
    QCOMPARE(captions(menu.items()), (QStringList{"&File", "&Settings", "&Help", "&Last"}));
    QCOMPARE(menu.count(), 4);
    QCOMPARE(menu.item(1)->caption(), QStringLiteral("&Settings"));
    // With four items, index 4 is out of range and must give nullptr.
    QCOMPARE(menu.item(4), nullptr);

    TMenuItem *exit = make("&Exit");
    file->add(exit);
    // Inserting at 0 puts the new item before Exit, which moves Exit to index 1.
    file->insert(0, make("Display Cards Installed"));
    QCOMPARE(captions(file->items()), (QStringList{"Display Cards Installed", "&Exit"}));
    QCOMPARE(file->indexOf(exit), 1);
    QCOMPARE(file->count(), 2);
}

void tst_TMenuItem::findByExactCaption_data()
{
    // The menu bar and the File menu both read "&Settings", "Settings",
    // "&Help", "&Settings", in that order.
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("first"); // -1: none
    QTest::addColumn<QList<int>>("all");

    QTest::newRow("first of two") << "&Settings" << 0 << QList<int>{0, 3};
    QTest::newRow("without the ampersand") << "Settings" << 1 << QList<int>{1};
    QTest::newRow("letter case counts") << "&help" << -1 << QList<int>{};
    QTest::newRow("none") << "&Options" << -1 << QList<int>{};
}

void tst_TMenuItem::findByExactCaption()
{
    QFETCH(QString, caption);
    QFETCH(int, first);
    QFETCH(QList<int>, all);
    QObject owner;
    QMenuBar bar;
    TMainMenu menu(&owner, &bar);
    auto *file = new TMenuItem(&owner);
    file->setCaption(QStringLiteral("&File"));
    // "&Settings" appears at indexes 0 and 3, so the first match and the list of all matches
    // differ.
    const QStringList captions{"&Settings", "Settings", "&Help", "&Settings"};
    for (const QString &text : captions) {
        auto *top = new TMenuItem(&owner);
        top->setCaption(text);
        menu.add(top);
        auto *child = new TMenuItem(&owner);
        child->setCaption(text);
        file->add(child);
    }
    // File is inserted in front after the loop, so mid(1) leaves the four looped items at indexes
    // 0 to 3, matching the rows. File's children follow the same loop order.
    menu.insert(0, file);
    const QList<TMenuItem *> tops = menu.items().mid(1);

    QList<TMenuItem *> expected;
    for (int index : all)
        expected << tops.at(index);
    // Matching is exact: "Settings" does not match "&Settings", and "&help" does not match
    // "&Help". findItem returns the first match, and itemsCaptioned returns every match in menu
    // order.
    QCOMPARE(menu.itemsCaptioned(caption), expected);
    QCOMPARE(menu.findItem(caption), first < 0 ? nullptr : tops.at(first));
    QCOMPARE(file->findItem(caption), first < 0 ? nullptr : file->item(first));
}

QTEST_MAIN(tst_TMenuItem)
#include "tst_tmenuitem.moc"
