/*
 * Checks dropUnusableScaleFactor against each QT_SCALE_FACTOR value in the data table. For an
 * unusable value it must warn once, return the warning's text and unset the variable; for a usable
 * or absent one it must return an empty string and leave the variable as it was.
 */
#include <QTest>

#include "ScaleFactor.h"

// QT_SCALE_FACTOR=-1 once crashed the program in its first paint. A factor
// that is not positive and finite is dropped with one warning line; a
// usable one stays for Qt.
class tst_ScaleFactor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void unusableFactorsAreDropped_data();
    void unusableFactorsAreDropped();
};

void tst_ScaleFactor::cleanup()
{
    // Runs after every data row, so no row's value leaks into the next; the "not set" row depends
    // on this.
    qunsetenv("QT_SCALE_FACTOR");
}

void tst_ScaleFactor::unusableFactorsAreDropped_data()
{
    QTest::addColumn<QByteArray>("value"); // null: not set
    QTest::addColumn<bool>("dropped");

    QTest::newRow("not set") << QByteArray() << false;
    QTest::newRow("1") << QByteArray("1") << false;
    QTest::newRow("1.25") << QByteArray("1.25") << false;
    QTest::newRow("2") << QByteArray("2") << false;
    QTest::newRow("-1") << QByteArray("-1") << true;
    QTest::newRow("0") << QByteArray("0") << true;
    QTest::newRow("-0") << QByteArray("-0") << true;
    QTest::newRow("nan") << QByteArray("nan") << true;
    QTest::newRow("inf") << QByteArray("inf") << true;
    QTest::newRow("-inf") << QByteArray("-inf") << true;
    // Too large for a double, so it reads as infinity.
    QTest::newRow("overflow") << QByteArray("1e999") << true;
    QTest::newRow("words") << QByteArray("large") << true;
}

void tst_ScaleFactor::unusableFactorsAreDropped()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, dropped);
    // A null value leaves the variable unset, giving the "not set" case.
    if (!value.isNull())
        qputenv("QT_SCALE_FACTOR", value);
    const QString expected = QStringLiteral(
        "QT_SCALE_FACTOR=%1 is not a positive number; the windows are shown unscaled.")
                                 .arg(QString::fromLatin1(value));
    if (dropped)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(expected));
    QCOMPARE(dropUnusableScaleFactor(), dropped ? expected : QString());
    // An unset variable reads back as an empty array, so a dropped value and the "not set" row
    // both compare equal to QByteArray().
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), dropped ? QByteArray() : value);
    // The warning must fit on one line.
    QVERIFY(!expected.contains(QLatin1Char('\n')));
}

QTEST_GUILESS_MAIN(tst_ScaleFactor)
#include "tst_scalefactor.moc"
