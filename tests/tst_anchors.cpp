#include <QApplication>
#include <QTest>

#include "Align.h"
#include "Anchors.h"

// Anchors and top alignment: where children go when their parent is resized.
class tst_Anchors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void childFollowsParentResize_data();
    void childFollowsParentResize();
    void distancesAreTakenAnewWhenCodeMovesTheChild();
    void hiddenParentResizeTakesEffect();
    void topAlignedChildrenStackAcrossTheWidth();
    void everyAlignmentTakesItsStrip();
    void autoSizeFitsTheChildrenOnce();
};

void tst_Anchors::init()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Anchors::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_Anchors::childFollowsParentResize_data()
{
    QTest::addColumn<TAnchors>("anchors");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QRect>("expected");

    // The child starts at (20, 30), 60 by 40, in a 200 by 100 parent.
    const TAnchors all = akLeft | akTop | akRight | akBottom;
    QTest::newRow("left top stays") << TAnchors(akLeft | akTop) << QSize(300, 160)
                                    << QRect(20, 30, 60, 40);
    QTest::newRow("all four stretch") << all << QSize(300, 160) << QRect(20, 30, 160, 100);
    QTest::newRow("all four shrink") << all << QSize(150, 80) << QRect(20, 30, 10, 20);
    QTest::newRow("all four never below zero") << all << QSize(100, 50) << QRect(20, 30, 0, 0);
    QTest::newRow("right bottom keep far distances")
        << TAnchors(akRight | akBottom) << QSize(300, 160) << QRect(120, 90, 60, 40);
    QTest::newRow("left right bottom") << TAnchors(akLeft | akRight | akBottom)
                                       << QSize(300, 160) << QRect(20, 90, 160, 40);
    // Without either anchor of a direction the centre keeps its proportion:
    // centre 50 of 200 becomes 75 of 300, centre 50 of 100 becomes 80 of 160.
    QTest::newRow("bottom only keeps the centre across")
        << TAnchors(akBottom) << QSize(300, 160) << QRect(45, 90, 60, 40);
    QTest::newRow("none keeps both centres") << TAnchors() << QSize(300, 160)
                                             << QRect(45, 60, 60, 40);
    QTest::newRow("top only keeps the centre across")
        << TAnchors(akTop) << QSize(400, 160) << QRect(70, 30, 60, 40);
}

void tst_Anchors::childFollowsParentResize()
{
    QFETCH(TAnchors, anchors);
    QFETCH(QSize, parentSize);
    QFETCH(QRect, expected);

    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    auto *child = new QWidget(&parent);
    child->setGeometry(20, 30, 60, 40);
    child->show();
    setAnchors(child, anchors);
    QCOMPARE(::anchors(child), anchors);

    parent.resize(parentSize);
    QCOMPARE(child->geometry(), expected);
    // Back to the first size, the child is where it started.
    parent.resize(200, 100);
    QCOMPARE(child->geometry(), QRect(20, 30, 60, 40));
}

void tst_Anchors::distancesAreTakenAnewWhenCodeMovesTheChild()
{
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    auto *child = new QWidget(&parent);
    child->setGeometry(20, 30, 60, 40);
    child->show();
    setAnchors(child, akRight | akBottom);
    parent.resize(250, 120);
    child->move(10, 10);
    parent.resize(260, 150);
    QCOMPARE(child->geometry(), QRect(20, 40, 60, 40));
}

// A window laid out before it is first shown: the anchored child must stand
// where its anchors put it once the window shows at its new size.
void tst_Anchors::hiddenParentResizeTakesEffect()
{
    QWidget parent;
    parent.resize(200, 100);
    auto *stretched = new QWidget(&parent);
    stretched->setGeometry(10, 10, 180, 50);
    setAnchors(stretched, akLeft | akTop | akRight | akBottom);
    auto *button = new QWidget(&parent);
    button->setGeometry(70, 70, 60, 20);
    setAnchors(button, akBottom);

    setClientSize(&parent, QSize(300, 200));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(stretched->geometry(), QRect(10, 10, 280, 150));
    QCOMPARE(button->geometry(), QRect(120, 170, 60, 20));
}

void tst_Anchors::topAlignedChildrenStackAcrossTheWidth()
{
    QWidget parent;
    parent.resize(200, 100);
    auto *first = new QWidget(&parent);
    first->setGeometry(30, 40, 50, 20);
    auto *second = new QWidget(&parent);
    second->setGeometry(5, 5, 10, 15);
    setAlign(first, alTop);
    setAlign(second, alTop);
    QCOMPARE(align(first), alTop);
    QCOMPARE(first->geometry(), QRect(0, 0, 200, 20));
    QCOMPARE(second->geometry(), QRect(0, 20, 200, 15));

    setClientSize(&parent, QSize(320, 100));
    QCOMPARE(first->geometry(), QRect(0, 0, 320, 20));
    QCOMPARE(second->geometry(), QRect(0, 20, 320, 15));

    setAlign(first, alNone);
    QCOMPARE(align(first), alNone);
    QCOMPARE(second->geometry(), QRect(0, 0, 320, 15));
}

// Top and bottom strips span the width; left and right ones the height the
// strips left; the client child the rest, whatever the child order.
void tst_Anchors::everyAlignmentTakesItsStrip()
{
    QWidget parent;
    parent.resize(200, 100);
    auto child = [&](TAlign a, QRect bounds) -> QWidget * {
        auto *w = new QWidget(&parent);
        w->setGeometry(bounds);
        setAlign(w, a);
        return w;
    };
    QWidget *client = child(alClient, QRect(1, 2, 3, 4));
    QWidget *right = child(alRight, QRect(50, 50, 30, 5));
    QWidget *bottom = child(alBottom, QRect(9, 9, 9, 10));
    QWidget *left = child(alLeft, QRect(7, 7, 20, 7));
    QWidget *top = child(alTop, QRect(3, 3, 3, 15));
    QCOMPARE(align(client), alClient);
    QCOMPARE(align(right), alRight);
    QCOMPARE(align(bottom), alBottom);
    QCOMPARE(top->geometry(), QRect(0, 0, 200, 15));
    QCOMPARE(bottom->geometry(), QRect(0, 90, 200, 10));
    QCOMPARE(left->geometry(), QRect(0, 15, 20, 75));
    QCOMPARE(right->geometry(), QRect(170, 15, 30, 75));
    QCOMPARE(client->geometry(), QRect(20, 15, 150, 75));

    setClientSize(&parent, QSize(300, 200));
    QCOMPARE(bottom->geometry(), QRect(0, 190, 300, 10));
    QCOMPARE(right->geometry(), QRect(270, 15, 30, 175));
    QCOMPARE(client->geometry(), QRect(20, 15, 250, 175));

    // Changing a child's kind re-lays out the others.
    setAlign(left, alNone);
    QCOMPARE(client->geometry(), QRect(0, 15, 270, 175));
    // Top strips stack in child order: the former right one comes first.
    setAlign(right, alTop);
    QCOMPARE(right->geometry(), QRect(0, 0, 300, 175));
    QCOMPARE(top->geometry(), QRect(0, 175, 300, 15));
    QCOMPARE(client->geometry(), QRect(0, 190, 300, 0));
}

void tst_Anchors::autoSizeFitsTheChildrenOnce()
{
    QWidget parent;
    parent.resize(400, 300);
    auto *memo = new QWidget(&parent);
    memo->setGeometry(8, 8, 305, 89);
    auto *button = new QWidget(&parent);
    button->setGeometry(165, 105, 73, 25);
    autoSizeOnce(&parent);
    QCOMPARE(parent.size(), QSize(8 + 305 + 8, 105 + 25 + 8));
    // Once: children moved later do not size the window again.
    button->move(300, 200);
    QCOMPARE(parent.size(), QSize(321, 138));
}

QTEST_MAIN(tst_Anchors)
#include "tst_anchors.moc"
