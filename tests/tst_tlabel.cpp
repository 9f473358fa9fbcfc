/*
 * Qt Test cases for TLabel auto-sizing. Each case parents a label to a QWidget on the stack, gives
 * it a 13x13 geometry, then sets the justification, caption or font. It then compares the
 * resulting geometry with QFontMetrics of the label's font. A right-justified label must keep its
 * right edge (x + width) where the starting geometry put it, and a left-justified one must keep
 * its x.
 */
#include <QApplication>
#include <QTest>

#include "TLabel.h"

// Labels size themselves to their caption and keep the edge they are
// justified to.
class tst_TLabel : public QObject
{
    Q_OBJECT

private slots:
    void captionSizesTheLabel_data();
    void captionSizesTheLabel();
    void fontChangeResizesTheLabel();
    void withoutAutoSizeTheBoundsStay();
};

void tst_TLabel::captionSizesTheLabel_data()
{
    QTest::addColumn<bool>("rightJustify");
    QTest::addColumn<QString>("caption");

    QTest::newRow("left, short") << false << "X4";
    QTest::newRow("left, long") << false << "RS485-A and more";
    QTest::newRow("right, short") << true << "X4";
    QTest::newRow("right, long") << true << "RS485-A and more";
    // Without a buddy the "&" is drawn, so it must fit as well.
    QTest::newRow("left, ampersand") << false << "R&D";
    QTest::newRow("right, ampersand") << true << "R&&D";
    // A caption is never read as markup: tags are shown, and measured.
    QTest::newRow("left, markup") << false << "<b>RS</b>485";
    QTest::newRow("right, entity") << true << "RS&lt;485";
}

void tst_TLabel::captionSizesTheLabel()
{
    QFETCH(bool, rightJustify);
    QFETCH(QString, caption);

    QWidget parent;
    auto *label = new TLabel(&parent);
    label->setGeometry(168, 6, 13, 13);
    // The definition's order: alignment first, then the caption.
    label->setJustification(rightJustify ? taRightJustify : taLeftJustify);
    label->setCaption(caption);

    const QFontMetrics metrics(label->font());
    // Flags 0 measure the caption as plain single-line text, "&" and tags included. For
    // right-justified rows the kept edge is 168 + 13 = 181.
    QCOMPARE(label->width(), metrics.size(0, caption).width());
    QCOMPARE(label->height(), metrics.height());
    QCOMPARE(label->y(), 6);
    if (rightJustify)
        QCOMPARE(label->x() + label->width(), 181);
    else
        QCOMPARE(label->x(), 168);
    // The caption is stored unchanged and the text format is plain, so markup and entities are
    // shown literally.
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void tst_TLabel::fontChangeResizesTheLabel()
{
    QWidget parent;
    auto *label = new TLabel(&parent);
    label->setGeometry(100, 10, 13, 13);
    label->setJustification(taRightJustify);
    label->setCaption(QStringLiteral("RS422"));
    QFont big = label->font();
    big.setPixelSize(40);
    label->setFont(big);
    const QFontMetrics metrics(big);
    QCOMPARE(label->width(), metrics.size(0, QStringLiteral("RS422")).width());
    // After a font change the height only has to reach the font's line height, not equal it.
    QVERIFY(label->height() >= metrics.height());
    // 100 + 13 = 113, the right edge of the starting geometry, which must hold after the width
    // grows.
    QCOMPARE(label->x() + label->width(), 113);
}

void tst_TLabel::withoutAutoSizeTheBoundsStay()
{
    QWidget parent;
    auto *label = new TLabel(&parent);
    // AutoSize is on for a new label, so it has to be switched off before the geometry is set.
    QVERIFY(label->AutoSize());
    label->setAutoSize(false);
    label->setGeometry(10, 10, 13, 13);
    label->setCaption(QStringLiteral("A much longer caption"));
    QCOMPARE(label->geometry(), QRect(10, 10, 13, 13));
}

QTEST_MAIN(tst_TLabel)
#include "tst_tlabel.moc"
