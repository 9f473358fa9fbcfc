/*
 * Checks GdiCanvas drawing rectangles, rounded rectangles and ellipses: each case paints on a
 * white image, art() turns the pixels into rows of characters, and those rows are compared with
 * expected text. The rows of the shapesCoverExactPixels table feed a second test too, which paints
 * through a scaled QPainter and samples each block back to one pixel. Other tests cover swapped
 * corners, empty or far-off boxes, clipping, sides wider than an int, a null image, Save/Restore
 * of pen and brush, and system colours taken from a palette.
 */
#include <QApplication>
#include <QtTest>

#include "GdiCanvas.h"

namespace {

// Only these three colours have characters in art(); any other colour, such as a blended edge
// pixel, shows as '?' and fails the comparison.
constexpr TColor paper = clWhite;
constexpr TColor ink = clBlack;
constexpr TColor fill = clRed;

// One character per pixel: '.' paper, '#' ink (pen), 'o' fill (brush).
QStringList art(const QImage &image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the top byte, so a pixel matches by its red, green and blue alone
            // whatever that byte holds.
            switch (image.pixel(x, y) & 0xFFFFFF) {
            case 0xFFFFFF: row += QLatin1Char('.'); break;
            case 0x000000: row += QLatin1Char('#'); break;
            case 0xFF0000: row += QLatin1Char('o'); break;
            default: row += QLatin1Char('?'); break;
            }
        }
        rows << row;
    }
    return rows;
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

enum Shape { Rect, Round, Oval };

// Right and bottom are computed as exclusive bounds: QRect(1, 1, 5, 4) gives Rectangle(1, 1, 6,
// 5), which must cover columns 1 to 5 and rows 1 to 4, as the first table row expects.
void drawOn(GdiCanvas &canvas, Shape shape, TPenStyle pen, QRect box, int corner)
{
    canvas.Pen.Color = ink;
    canvas.Pen.Style = pen;
    canvas.Brush.Color = fill;
    // (left, top)–(right, bottom) with right and bottom excluded.
    const int r = box.x() + box.width();
    const int b = box.y() + box.height();
    switch (shape) {
    case Rect: canvas.Rectangle(box.x(), box.y(), r, b); break;
    case Round: canvas.RoundRect(box.x(), box.y(), r, b, corner, corner); break;
    case Oval: canvas.Ellipse(box.x(), box.y(), r, b); break;
    }
}

// The canvas lives only for this call, so callers read the image after the canvas is gone.
void draw(QImage &image, Shape shape, TPenStyle pen, QRect box, int corner = 0)
{
    GdiCanvas canvas(image);
    drawOn(canvas, shape, pen, box, corner);
}

} // namespace

class tst_GdiCanvas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shapesCoverExactPixels_data();
    void shapesCoverExactPixels();
    void otherPaintersGetTheSamePixelsAtAnyScale_data() { shapesCoverExactPixels_data(); }
    void otherPaintersGetTheSamePixelsAtAnyScale();
    void invertedBoundsDrawTheSameShape_data();
    void invertedBoundsDrawTheSameShape();
    void degenerateShapesDrawNothing_data();
    void degenerateShapesDrawNothing();
    void shapesReachingOutsideTheImageAreClipped();
    void roundRectWiderThanAnIntKeepsItsCorners();
    void nullImageIsIgnored();
    void restoreBringsBackPenAndBrush();
    void systemColoursComeFromThePalette();
};

// Shape and pen go in as int so the table needs no metatype for Shape or TPenStyle; the test casts
// them back.
void tst_GdiCanvas::shapesCoverExactPixels_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("pen");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<int>("corner");
    QTest::addColumn<QStringList>("expected");

    // Guards against the right column and bottom row being drawn, and
    // against a clear pen shrinking the fill.
    QTest::newRow("rectangle, solid pen") << int(Rect) << int(psSolid) << QRect(1, 1, 5, 4) << 0
        << QStringList{".......",
                       ".#####.",
                       ".#ooo#.",
                       ".#ooo#.",
                       ".#####.",
                       "......."};
    // With a clear pen the brush fills the whole 5 x 4 box, the same pixels the solid pen's
    // outline and fill cover together.
    QTest::newRow("rectangle, clear pen") << int(Rect) << int(psClear) << QRect(1, 1, 5, 4) << 0
        << QStringList{".......",
                       ".ooooo.",
                       ".ooooo.",
                       ".ooooo.",
                       ".ooooo.",
                       "......."};
    // The pin of the default two-pin jumper: bounds (8, 6)–(14, 12).
    QTest::newRow("6x6 pin") << int(Oval) << int(psClear) << QRect(8, 6, 6, 6) << 0
        << QStringList{"................",
                       "................",
                       "................",
                       "................",
                       "................",
                       "................",
                       ".........oooo...",
                       "........oooooo..",
                       "........oooooo..",
                       "........oooooo..",
                       "........oooooo..",
                       ".........oooo...",
                       "................"};
    // The pins of an 80 by 20 three-pin jumper are 8 by 8.
    QTest::newRow("8x8 circle") << int(Oval) << int(psClear) << QRect(0, 0, 8, 8) << 0
        << QStringList{"..oooo..",
                       ".oooooo.",
                       "oooooooo",
                       "oooooooo",
                       "oooooooo",
                       "oooooooo",
                       ".oooooo.",
                       "..oooo.."};
    // A 10 x 7 box: the outline runs along the ellipse's own edge, so the corners of the box stay
    // paper.
    QTest::newRow("ellipse outline") << int(Oval) << int(psSolid) << QRect(0, 0, 10, 7) << 0
        << QStringList{"..######..",
                       ".#oooooo#.",
                       "#oooooooo#",
                       "#oooooooo#",
                       "#oooooooo#",
                       ".#oooooo#.",
                       "..######.."};
    // With 6 x 6 corner ellipses on a 14 x 9 box, only the four corner pixels themselves are left
    // out.
    QTest::newRow("round rect") << int(Round) << int(psSolid) << QRect(0, 0, 14, 9) << 6
        << QStringList{".############.",
                       "#oooooooooooo#",
                       "#oooooooooooo#",
                       "#oooooooooooo#",
                       "#oooooooooooo#",
                       "#oooooooooooo#",
                       "#oooooooooooo#",
                       "#oooooooooooo#",
                       ".############."};
    // A corner ellipse larger than the shape is cut to the shape's size.
    QTest::newRow("round rect, huge corners") << int(Round) << int(psClear)
        << QRect(0, 0, 8, 8) << 100
        << QStringList{"..oooo..",
                       ".oooooo.",
                       "oooooooo",
                       "oooooooo",
                       "oooooooo",
                       "oooooooo",
                       ".oooooo.",
                       "..oooo.."};
}

void tst_GdiCanvas::shapesCoverExactPixels()
{
    QFETCH(int, shape);
    QFETCH(int, pen);
    QFETCH(QRect, box);
    QFETCH(int, corner);
    QFETCH(QStringList, expected);

    // The image takes its size from the expected art: width is the length of the first row, height
    // the number of rows, e.g. 7 x 6 for the rectangle rows.
    QImage image = blank(expected.first().size(), int(expected.size()));
    draw(image, Shape(shape), TPenStyle(pen), box, corner);
    const QStringList actual = art(image);
    // Prints the drawn grid one row per line, so a mismatch can be read as a picture before
    // QCOMPARE fails.
    if (actual != expected)
        qWarning().noquote() << "\n" + actual.join(QLatin1Char('\n'));
    QCOMPARE(actual, expected);
}

// Through another painter (a printer, a PDF) the shapes are outlines of
// the same pixels: drawn three times as large, each pixel becomes a whole
// 3 x 3 block of its colour, with no seams between the rows.
void tst_GdiCanvas::otherPaintersGetTheSamePixelsAtAnyScale()
{
    QFETCH(int, shape);
    QFETCH(int, pen);
    QFETCH(QRect, box);
    QFETCH(int, corner);
    QFETCH(QStringList, expected);

    constexpr int k = 3;
    const QSize size(int(expected.first().size()), int(expected.size()));
    // Each logical pixel becomes a k x k block, 3 x 3 here.
    QImage large = blank(size.width() * k, size.height() * k);
    {
        QPainter painter(&large);
        painter.scale(k, k);
        // The canvas is given the logical size, so it draws in the same coordinates as the
        // unscaled test while the painter's scale does the enlarging.
        GdiCanvas canvas(painter, size, QApplication::palette());
        drawOn(canvas, Shape(shape), TPenStyle(pen), box, corner);
    }
    QImage sampled = blank(size.width(), size.height());
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) {
            // The top-left pixel of each block stands for the whole block in the sampled image.
            if (x % k == 0 && y % k == 0)
                sampled.setPixel(x / k, y / k, large.pixel(x, y));
            // Every pixel must equal the top-left of its block; e.g. (7, 4) is compared with (6,
            // 3), so any blend or seam inside a block fails.
            QCOMPARE(large.pixel(x, y), large.pixel(x - x % k, y - y % k));
        }
    QCOMPARE(art(sampled), expected);
}

void tst_GdiCanvas::invertedBoundsDrawTheSameShape_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("rectangle") << int(Rect);
    QTest::newRow("round rect") << int(Round);
    QTest::newRow("ellipse") << int(Oval);
}

// Guards against swapped corners drawing nothing or running away.
void tst_GdiCanvas::invertedBoundsDrawTheSameShape()
{
    QFETCH(int, shape);
    QImage normal = blank(20, 20);
    QImage inverted = blank(20, 20);
    {
        GdiCanvas a(normal);
        GdiCanvas b(inverted);
        // Both canvases get the same pen and brush so that only the order of the corners differs.
        for (GdiCanvas *canvas : {&a, &b}) {
            canvas->Pen.Color = ink;
            canvas->Brush.Color = fill;
        }
        switch (Shape(shape)) {
        case Rect: a.Rectangle(2, 3, 15, 17); b.Rectangle(15, 17, 2, 3); break;
        case Round: a.RoundRect(2, 3, 15, 17, 7, 7); b.RoundRect(15, 17, 2, 3, 7, 7); break;
        case Oval: a.Ellipse(2, 3, 15, 17); b.Ellipse(15, 17, 2, 3); break;
        }
    }
    // Makes sure the normal shape drew something, so the comparison below is not between two blank
    // images.
    QVERIFY(normal != blank(20, 20));
    QCOMPARE(inverted, normal);
}

void tst_GdiCanvas::degenerateShapesDrawNothing_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QRect>("box");
    // Zero width; the next rows have zero height, zero size, a box far outside the 12 x 12 image,
    // and a huge box.
    QTest::newRow("empty rectangle") << int(Rect) << QRect(3, 3, 0, 5);
    QTest::newRow("flat ellipse") << int(Oval) << QRect(3, 3, 5, 0);
    QTest::newRow("empty round rect") << int(Round) << QRect(3, 3, 0, 0);
    QTest::newRow("far away") << int(Oval) << QRect(5000, -7000, 30, 30);
    // This box is centred on the origin, so a drawn ellipse of this size would cover the whole
    // image; the test expects nothing at all to be drawn.
    QTest::newRow("too big to compute") << int(Oval)
                                        << QRect(-1 << 28, -1 << 28, 1 << 29, 1 << 29);
}

void tst_GdiCanvas::degenerateShapesDrawNothing()
{
    QFETCH(int, shape);
    QFETCH(QRect, box);
    QImage image = blank(12, 12);
    // The corner value 4 is used only by the round-rect row.
    draw(image, Shape(shape), psSolid, box, 4);
    QCOMPARE(image, blank(12, 12));
}

// Guards against writing past the image for shapes that overhang it.
void tst_GdiCanvas::shapesReachingOutsideTheImageAreClipped()
{
    QImage image = blank(10, 10);
    // The ellipse spans (-5, -5) to (15, 15), centre (5, 5), radius 10; every pixel of the 10 x 10
    // image lies inside it, so the edge pixels checked below must be fill, not pen.
    draw(image, Oval, psSolid, QRect(-5, -5, 20, 20));
    // The part inside the image: outline only where the ellipse's own
    // boundary crosses it, never along the image's edges.
    QCOMPARE(image.pixel(5, 0) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(image.pixel(0, 5) & 0xFFFFFF, 0xFF0000u);
    QCOMPARE(image.pixel(9, 9) & 0xFFFFFF, 0xFF0000u);
}

// Guards against the side of a shape overflowing an int: the corners must
// stay far away, outside the image, and the band across it whole.
void tst_GdiCanvas::roundRectWiderThanAnIntKeepsItsCorners()
{
    QImage image = blank(6, 8);
    {
        GdiCanvas canvas(image);
        canvas.Pen.Style = psClear;
        canvas.Brush.Color = fill;
        // The box runs from -2000000000 to 2000000000, a width of 4000000000, more than an int
        // holds; rows 2 to 5 must be a full band, with the 4 x 4 corners far off to either side.
        canvas.RoundRect(-2000000000, 2, 2000000000, 6, 4, 4);
    }
    const QStringList expected{"......", "......", "oooooo", "oooooo",
                               "oooooo", "oooooo", "......", "......"};
    QCOMPARE(art(image), expected);
}

void tst_GdiCanvas::nullImageIsIgnored()
{
    // A default QImage is null; drawing on it must leave it null rather than give it a size.
    QImage image;
    GdiCanvas canvas(image);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.Ellipse(0, 0, 10, 10);
    QVERIFY(image.isNull());
}

void tst_GdiCanvas::restoreBringsBackPenAndBrush()
{
    QImage image = blank(4, 4);
    GdiCanvas canvas(image);
    canvas.Pen.Color = clBlue;
    canvas.Brush.Color = clYellow;
    // The saved State holds the blue pen and yellow brush, and the pen style as it was before any
    // change.
    const GdiCanvas::State saved = canvas.Save();
    canvas.Pen.Color = clRed;
    canvas.Pen.Style = psClear;
    canvas.Brush.Color = clGray;
    canvas.Restore(saved);
    QCOMPARE(canvas.Pen.Color, clBlue);
    // Pen.Style was never set before Save, so psSolid here is the canvas's starting style, brought
    // back over the psClear set afterwards.
    QCOMPARE(canvas.Pen.Style, psSolid);
    QCOMPARE(canvas.Brush.Color, clYellow);
}

void tst_GdiCanvas::systemColoursComeFromThePalette()
{
    QPalette palette;
    // Only the Button role is changed, so the colour below can only come from that role.
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    QImage image = blank(4, 4);
    GdiCanvas canvas(image, palette);
    canvas.Pen.Style = psClear;
    canvas.Brush.Color = clBtnFace;
    canvas.Rectangle(0, 0, 4, 4);
    QCOMPARE(image.pixel(2, 2), qRgb(1, 2, 3));
    QCOMPARE(canvas.rgb(clBtnFace), qRgb(1, 2, 3));
    // clMaroon is a fixed colour and does not go through the palette.
    QCOMPARE(canvas.rgb(clMaroon), qRgb(0x80, 0, 0));
}

// QTEST_MAIN makes a QApplication, which the scaled test needs for QApplication::palette().
QTEST_MAIN(tst_GdiCanvas)
#include "tst_gdicanvas.moc"
