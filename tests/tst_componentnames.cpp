/*
 * Checks firstFreeComponentName and hasComponentNamed on a QObject tree built afresh for each row:
 * names in direct label children of the owner, names in nested label children of one child panel.
 * The rows show that numbers count from 1, gaps are reused, names are compared without regard to
 * case, grandchildren count, and only names of the form stem plus number block a number.
 */
#include <QTest>

#include "ComponentNames.h"

// Names of components created at run time: the stem and the first number
// from 1 that no component of the owner carries yet.
class tst_ComponentNames : public QObject
{
    Q_OBJECT

private slots:
    void firstFreeNumber_data();
    void firstFreeNumber();
};

void tst_ComponentNames::firstFreeNumber_data()
{
    QTest::addColumn<QStringList>("direct");
    QTest::addColumn<QStringList>("nested");
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("expected");

    QTest::newRow("none taken") << QStringList() << QStringList() << "Settings" << "Settings1";
    QTest::newRow("first taken") << QStringList{"Settings1"} << QStringList() << "Settings"
                                 << "Settings2";
    // A gap is filled before passing the highest number: ClockRate1 and ClockRate3 give
    // ClockRate2.
    QTest::newRow("gap is reused") << QStringList{"ClockRate1", "ClockRate3"} << QStringList()
                                   << "ClockRate" << "ClockRate2";
    QTest::newRow("other case") << QStringList{"SETTINGS1"} << QStringList() << "Settings"
                                << "Settings2";
    QTest::newRow("below a child") << QStringList() << QStringList{"CommunicationProtocol1"}
                                   << "CommunicationProtocol" << "CommunicationProtocol2";
    // A bare stem, a number followed by other letters and another stem block nothing, so Settings1
    // is still free.
    QTest::newRow("other stems do not count")
        << QStringList{"Settings", "Settings01x", "Options1"} << QStringList() << "Settings"
        << "Settings1";
}

void tst_ComponentNames::firstFreeNumber()
{
    QFETCH(QStringList, direct);
    QFETCH(QStringList, nested);
    QFETCH(QString, stem);
    QFETCH(QString, expected);

    QObject owner;
    owner.setObjectName(QStringLiteral("MainForm"));
    auto *panel = new QObject(&owner);
    for (const QString &name : direct)
        (new QObject(&owner))->setObjectName(name);
    for (const QString &name : nested)
        (new QObject(panel))->setObjectName(name);

    QCOMPARE(firstFreeComponentName(&owner, stem), expected);
    // The answer must itself be free, and every name given must be found even when written in
    // lower case.
    QVERIFY(!hasComponentNamed(&owner, expected));
    for (const QString &name : direct + nested)
        QVERIFY(hasComponentNamed(&owner, name.toLower()));
}

QTEST_MAIN(tst_ComponentNames)
#include "tst_componentnames.moc"
