#include <QtTest>

#include <dlfcn.h>

#include "CardDriver.h"
#include "DriverSeam.h"

using namespace CardDriver;

// The binding is process-wide and the loader reads its search path once at
// start-up, so each library situation is its own CTest case: this program
// reads CARDDRIVER_FIXTURE ("full", "partial", or unset for no library on the
// search path) and runs the matching test class.

namespace {

void *loadedLibrary()
{
    return dlopen(LibraryName, RTLD_NOW | RTLD_NOLOAD);
}

} // namespace

class tst_CardDriverNoLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { DriverSeam::reset(); }

    // A failed load must not leave a stale or guessed address in any slot.
    void missingLibraryLeavesEverySlotEmpty()
    {
        const int loads = DriverSeam::loads();
        LoadDriverLibrary();
        QVERIFY(!DriverBound());
        QCOMPARE(BoundEntryPointCount(), 0);
        QVERIFY(GetNumCards() == nullptr);
        QVERIFY(!CallGetNumCards().has_value());
        QCOMPARE(DriverSeam::loads(), loads + 1);
        QCOMPARE(DriverSeam::lookups(), 0);
    }

    void everyCallTriesToLoadAgain()
    {
        const int loads = DriverSeam::loads();
        LoadDriverLibrary();
        LoadDriverLibrary();
        QCOMPARE(DriverSeam::loads(), loads + 2);
        QVERIFY(!DriverBound());
    }

    void entryPointsAreBoundInTableOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << "GetNumCards";
        QTest::newRow("11") << 10 << "WDGSetResetDuration";
        QTest::newRow("17") << 16 << "EmergencyReboot";
        QTest::newRow("25") << 24 << "OutPortDWord";
        QTest::newRow("last") << 32 << "RelOutPortDWord";
        QTest::newRow("past the end") << 33 << QString();
        QTest::newRow("negative") << -1 << QString();
    }
    void entryPointsAreBoundInTableOrder()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QCOMPARE(QString::fromLatin1(EntryPointName(index)), name);
        QVERIFY(EntryPoint(index) == nullptr);
    }
};

class tst_CardDriverFull : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { DriverSeam::reset(); }

    // Each slot must hold the export of its own name, not a neighbour's.
    void fullBindFillsEverySlotWithItsExport()
    {
        LoadDriverLibrary();
        QVERIFY(DriverBound());
        void *library = loadedLibrary();
        QVERIFY(library);
        for (int i = 0; i < EntryPointCount; ++i)
            QCOMPARE(EntryPoint(i), dlsym(library, EntryPointName(i)));
        QCOMPARE(reinterpret_cast<void *>(GetNumCards()), EntryPoint(0));
        QCOMPARE(reinterpret_cast<void *>(RelOutPortDWordSlot()), EntryPoint(32));
        QCOMPARE(reinterpret_cast<void *>(WDGPetSlot()), dlsym(library, "WDGPet"));
    }

    void getNumCardsReportsTheLibrarysCount_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::newRow("three") << QByteArray("3");
        QTest::newRow("none") << QByteArray("0");
        QTest::newRow("negative") << QByteArray("-2");
    }
    void getNumCardsReportsTheLibrarysCount()
    {
        QFETCH(QByteArray, count);
        qputenv("NORVELDRV_FIXTURE_CARDS", count);
        LoadDriverLibrary();
        QCOMPARE(CallGetNumCards(), std::optional<std::int32_t>(count.toInt()));
        qunsetenv("NORVELDRV_FIXTURE_CARDS");
    }

    // After one full bind the library is neither loaded nor looked up again.
    void secondCallAfterFullBindLoadsNothing()
    {
        LoadDriverLibrary();
        QVERIFY(DriverBound());
        const int loads = DriverSeam::loads();
        const int lookups = DriverSeam::lookups();
        void *first = EntryPoint(5);
        LoadDriverLibrary();
        QCOMPARE(DriverSeam::loads(), loads);
        QCOMPARE(DriverSeam::lookups(), lookups);
        QCOMPARE(EntryPoint(5), first);
    }

    void libraryIsNeverReleased()
    {
        LoadDriverLibrary();
        QVERIFY(loadedLibrary() != nullptr);
    }
};

class tst_CardDriverPartial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { DriverSeam::reset(); }

    void missingExportLeavesOnlyItsSlotEmpty()
    {
        qputenv("NORVELDRV_FIXTURE_CARDS", "4");
        LoadDriverLibrary();
        QVERIFY(!DriverBound());
        QCOMPARE(BoundEntryPointCount(), 32);
        QVERIFY(RelOutPortDWordSlot() == nullptr);
        QVERIFY(RelInPortDWordSlot() != nullptr);
        QCOMPARE(CallGetNumCards(), std::optional<std::int32_t>(4));
        qunsetenv("NORVELDRV_FIXTURE_CARDS");
    }

    // A partial bind is not final: every later call loads and binds again.
    void everyCallAfterPartialBindLoadsAndLooksUpAgain()
    {
        LoadDriverLibrary();
        const int loads = DriverSeam::loads();
        const int lookups = DriverSeam::lookups();
        LoadDriverLibrary();
        QCOMPARE(DriverSeam::loads(), loads + 1);
        QCOMPARE(DriverSeam::lookups(), lookups + EntryPointCount);
        QVERIFY(!DriverBound());
        QVERIFY(loadedLibrary() != nullptr);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray fixture = qgetenv("CARDDRIVER_FIXTURE");
    if (fixture == "full") {
        tst_CardDriverFull test;
        return QTest::qExec(&test, argc, argv);
    }
    if (fixture == "partial") {
        tst_CardDriverPartial test;
        return QTest::qExec(&test, argc, argv);
    }
    tst_CardDriverNoLibrary test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_carddriver.moc"
