/*
 * Checks that QtArguments gives the application object a copy of the command line with "-name" and
 * the given instance name inserted right after the program name. The insertion is left out when
 * the user passed "-name" or set RESOURCE_NAME, and the copy still ends in a null pointer.
 * initTestCase saves the variable, init clears it before every row and cleanupTestCase puts it
 * back, so rows never see each other's setting or the caller's.
 */
#include <QTest>

#include <optional>

#include "QtArguments.h"

// The arguments the application object gets: "-name" fixes the X11 window
// class instance, unless the user chose one.
class tst_QtArguments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void instanceName_data();
    void instanceName();

private:
    std::optional<QByteArray> savedResourceName;
};

void tst_QtArguments::initTestCase()
{
    if (qEnvironmentVariableIsSet("RESOURCE_NAME"))
        savedResourceName = qgetenv("RESOURCE_NAME");
}

// Each row starts without the variable, whatever the test's own environment.
void tst_QtArguments::init()
{
    qunsetenv("RESOURCE_NAME");
}

void tst_QtArguments::cleanupTestCase()
{
    if (savedResourceName)
        qputenv("RESOURCE_NAME", *savedResourceName);
    else
        qunsetenv("RESOURCE_NAME");
}

void tst_QtArguments::instanceName_data()
{
    QTest::addColumn<QByteArrayList>("given");
    QTest::addColumn<QByteArray>("resourceName");
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("program only")
        << QByteArrayList{"./Settings"} << QByteArray()
        << QByteArrayList{"./Settings", "-name", "twinport-settings"};
    QTest::newRow("before the user's options")
        << QByteArrayList{"guide", "-platform", "xcb"} << QByteArray()
        << QByteArrayList{"guide", "-name", "twinport-settings", "-platform", "xcb"};
    QTest::newRow("the user's -name")
        << QByteArrayList{"Settings", "-name", "mine"} << QByteArray()
        << QByteArrayList{"Settings", "-name", "mine"};
    QTest::newRow("the user's RESOURCE_NAME")
        << QByteArrayList{"Settings"} << QByteArray("mine") << QByteArrayList{"Settings"};
    QTest::newRow("no program name") << QByteArrayList{} << QByteArray() << QByteArrayList{};
}

void tst_QtArguments::instanceName()
{
    QFETCH(QByteArrayList, given);
    QFETCH(QByteArray, resourceName);
    QFETCH(QByteArrayList, expected);

    // A null resourceName leaves the variable unset, as init left it; only the RESOURCE_NAME row
    // sets it.
    if (!resourceName.isNull())
        qputenv("RESOURCE_NAME", resourceName);
    std::vector<char *> argv;
    // argv points into the buffers of `given`, which must outlive `arguments`; the trailing null
    // mimics what main receives and is not counted in argc.
    for (QByteArray &argument : given)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    QtArguments arguments(int(given.size()), argv.data(), "twinport-settings");
    QByteArrayList passed;
    for (int i = 0; i < arguments.argc(); ++i)
        passed << QByteArray(arguments.argv()[i]);
    QCOMPARE(passed, expected);
    // The copy must keep a null terminator right after its last argument.
    QCOMPARE(arguments.argv()[arguments.argc()], nullptr);
}

QTEST_GUILESS_MAIN(tst_QtArguments)
#include "tst_qtarguments.moc"
