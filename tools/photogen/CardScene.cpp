/*
 * Paints a seeded, synthetic photograph of a plug-in card with two D-sub ports: a green board with
 * copper pours, routed traces, gold edge fingers, silkscreen and components, finished by a camera
 * pass. render() keeps a fixed order: backdrop, a blurred board shadow, board layers painted
 * directly, then addParts fills m_parts with one footprint path and one drawing closure per
 * component. Shadows are cast from those footprints, the closures paint in insertion order, and
 * applyCamera softens the image, lights it and adds noise. All geometry is in picture pixels that
 * begin() scales by m_scale. m_rng is drawn in call order by board, traces, parts and camera, so
 * one seed reproduces one image only while that order is kept.
 */
#include "CardScene.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Board geometry, in picture pixels (about 3.7 pixels per millimetre).
constexpr double BoardLeft = 40;
// The board body spans BoardLeft to BoardRight and BoardTop to BoardBottom. The contact tab hangs
// below it from FingersLeft to FingersRight, 43 pixels deeper, down to FingersBottom.
// boardOutline, drawTraces, drawEdgeConnector and addDb9 all key off these values, so moving one
// shifts outline, traces, fingers and connectors together.
constexpr double BoardTop = 14;
constexpr double BoardRight = 598;
constexpr double BoardBottom = 396;
constexpr double FingersLeft = 166;
constexpr double FingersRight = 494;
constexpr double FingersBottom = 439;
// addHeader builds its blocks from this: block length is pins times Pitch and width is one Pitch,
// so a two-pin header is 19.2 by 9.6 pixels.
constexpr double Pitch = 9.6; // 2.54 mm header pitch

// route paints a MaskBare clearance under each MaskTrace core, and via and drawCopper reuse these
// greens, so retinting one changes how traces stand out against the board.
const QColor MaskBare(22, 82, 46);     // solder mask over bare laminate
const QColor MaskCopper(36, 110, 60);  // solder mask over a copper pour
const QColor MaskTrace(46, 128, 72);   // solder mask over a trace
const QColor Silk(226, 230, 222);
const QColor Tin(196, 198, 196);

// The pixel size is rounded with lround and then held to at least 1: 4.5 becomes 5, 0.3 becomes 1.
// Hinting is turned off so glyphs are not snapped to the device pixel grid when begin() scales the
// painter.
QFont silkFont(double pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    f.setPixelSize(qMax(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    f.setStretch(90);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Same rounding as silkFont, in a monospaced regular face, used for the markings printed on part
// bodies.
QFont markFont(double pixelSize)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(qMax(1, int(std::lround(pixelSize))));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The anchor is the left end of the text baseline, and rotation pivots there, so -90 runs the text
// upward and 90 runs it downward. save and restore hand the caller back its own transform, font
// and pen.
void silkText(QPainter &p, const QPointF &at, const QString &text, double size,
              double angle = 0, bool bold = true)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.setFont(silkFont(size, bold));
    p.setPen(Silk);
    p.drawText(QPointF(0, 0), text);
    p.restore();
}

// Text centred on a point, for part markings and labels.
void centredText(QPainter &p, const QPointF &centre, const QString &text, const QFont &font,
                 const QColor &colour, double angle = 0)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setFont(font);
    p.setPen(colour);
    // The 400 by 100 box is centred on the origin, so any marking that fits inside it is centred
    // on the given point and then turned by angle about that point.
    const QRectF box(-200, -50, 400, 100);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
}

// Each channel is multiplied and truncated to int before clamping, and alpha is dropped.
// MaskCopper times 0.9 gives (32, 99, 54); MaskTrace times 1.1 gives (50, 140, 79).
QColor shade(const QColor &c, double factor)
{
    return QColor(std::clamp(int(c.red() * factor), 0, 255),
                  std::clamp(int(c.green() * factor), 0, 255),
                  std::clamp(int(c.blue() * factor), 0, 255));
}

// Three box blurs in a row come close to a gaussian; alpha only.
void blurAlpha(QImage &image, int radius)
{
    // drawShadows passes radius times scale truncated to int, so any product below 1 leaves the
    // mask unblurred.
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // The buffer holds a copy of the current row or column because results are written back in
    // place while the window still reads values ahead of the write position.
    std::vector<int> line(size_t(std::max(w, h)));
    // Each pass is a horizontal box filter followed by a vertical one, with a window of 2 times
    // radius plus 1; radius 14 gives a 29-pixel window.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[size_t(x)] = qAlpha(row[x]);
            int sum = 0;
            // Indices are clamped to the edge, so at x = 0 the window holds radius plus 1 copies
            // of the first pixel and pixels 1 to radius.
            for (int x = -radius; x <= radius; ++x)
                sum += line[size_t(std::clamp(x, 0, w - 1))];
            for (int x = 0; x < w; ++x) {
                // Integer division truncates, and the colour is forced to black; only the alpha
                // matters, because drawShadows composites this mask as a shadow.
                row[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
                // The sliding window adds the entering pixel and drops the leaving one, so the
                // cost per pixel does not grow with radius.
                sum += line[size_t(std::clamp(x + radius + 1, 0, w - 1))];
                sum -= line[size_t(std::clamp(x - radius, 0, w - 1))];
            }
        }
        // Same filter down each column; scanLine is fetched per row because columns are not
        // contiguous in memory.
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[size_t(y)] = qAlpha(reinterpret_cast<QRgb *>(image.scanLine(y))[x]);
            int sum = 0;
            for (int y = -radius; y <= radius; ++y)
                sum += line[size_t(std::clamp(y, 0, h - 1))];
            for (int y = 0; y < h; ++y) {
                reinterpret_cast<QRgb *>(image.scanLine(y))[x] =
                    qRgba(0, 0, 0, sum / (2 * radius + 1));
                sum += line[size_t(std::clamp(y + radius + 1, 0, h - 1))];
                sum -= line[size_t(std::clamp(y - radius, 0, h - 1))];
            }
        }
    }
}

// The moulded edge of a package catches the key light on its upper and left
// sides and falls into shade on the others.
void bevel(QPainter &p, const QRectF &r, int strength = 40)
{
    // The lines sit on half-pixel offsets so a 1-pixel pen lands on pixel centres at scale 1.
    // Highlight alpha is strength and shade alpha is strength plus 40, so bevel(p, body, 50) gives
    // 50 and 90.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, strength), 1.0));
    p.drawLine(QPointF(r.left() + 0.5, r.bottom() - 1), QPointF(r.left() + 0.5, r.top() + 0.5));
    p.drawLine(QPointF(r.left() + 0.5, r.top() + 0.5), QPointF(r.right() - 1, r.top() + 0.5));
    p.setPen(QPen(QColor(0, 0, 0, strength + 40), 1.0));
    p.drawLine(QPointF(r.right() - 0.5, r.top() + 1), QPointF(r.right() - 0.5, r.bottom() - 0.5));
    p.drawLine(QPointF(r.right() - 0.5, r.bottom() - 0.5),
               QPointF(r.left() + 1, r.bottom() - 0.5));
    p.restore();
}

// Fine mottling of a moulded surface.
void texture(QPainter &p, const QRectF &r, Random &rng, int count, int alpha)
{
    // Each dot lies inside r inset by 1 pixel. It is white or black with even odds at the given
    // alpha, and its two radii are drawn independently between 0.4 and 1.2, so dots come out as
    // small ellipses. Each dot takes five draws from the Random passed in.
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(rng.uniform(r.left() + 1, r.right() - 1),
                        rng.uniform(r.top() + 1, r.bottom() - 1));
        p.setBrush(rng.uniform() < 0.5 ? QColor(255, 255, 255, alpha) : QColor(0, 0, 0, alpha));
        p.drawEllipse(c, rng.uniform(0.4, 1.2), rng.uniform(0.4, 1.2));
    }
    p.restore();
}

} // namespace

// A scale of 0 or below becomes 1. The seed primes m_rng, from which every random choice in the
// scene is drawn in call order.
CardScene::CardScene(quint64 seed, int scale)
    : m_scale(std::max(1, scale))
    , m_rng(seed)
{
}

// Every painter that draws in picture coordinates must call this. The final composite in
// drawShadows skips it because the mask is already at image resolution.
void CardScene::begin(QPainter &p) const
{
    // Everything is laid out in 600 x 447 picture pixels.
    if (m_scale != 1)
        p.scale(m_scale, m_scale);
}

QImage CardScene::render()
{
    // RGB32 has no alpha channel and the buffer starts uninitialised, so drawBackdrop must run
    // first and cover every pixel.
    QImage image(Width * m_scale, Height * m_scale, QImage::Format_RGB32);
    drawBackdrop(image);

    // The bracket's rectangle is added so the bracket casts one soft shadow together with the
    // board: offset (6, 7), blur 7, opacity 0.55, wider and softer than the 2-pixel blur the parts
    // get below.
    QPainterPath boardShadow = boardOutline();
    boardShadow.addRect(QRectF(4, 2, 36, 443));
    drawShadows(image, boardShadow, 7, QPointF(6, 7), 0.55);

    {
        // Each painter lives in its own block so it ends before drawShadows or applyCamera opens
        // another painter or writes raw pixels into the same image.
        QPainter p(&image);
        begin(p);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Each layer paints over the one before: board, pours, traces, gold fingers, and
        // silkscreen on top.
        drawBoard(p);
        drawCopper(p);
        drawTraces(p);
        drawEdgeConnector(p);
        drawSilkscreen(p);
    }

    // addParts runs after the board layers have taken their draws from m_rng; moving it earlier
    // would change every random choice for the same seed.
    addParts();
    QPainterPath partShapes;
    for (const Part &part : m_parts)
        partShapes.addPath(part.footprint);
    // Footprints overlap in places, such as header blocks beside chip parts. Winding fill makes
    // their union solid, where odd-even fill would leave holes that show as light gaps in the
    // shadow.
    partShapes.setFillRule(Qt::WindingFill);
    drawShadows(image, partShapes, 2, QPointF(2.5, 3), 0.6);

    {
        QPainter p(&image);
        begin(p);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Parts paint in the order addParts pushed them, so later parts cover earlier ones.
        for (const Part &part : m_parts)
            part.draw(p);
    }
    // The camera pass works on the finished pixels and also draws from m_rng for every pixel.
    applyCamera(image);
    return image;
}

QPainterPath CardScene::boardOutline() const
{
    // The path runs clockwise from the top-left corner. The top-right corner is rounded with a
    // 3-pixel quadratic, and the two lower corners of the tab are cut with 2-pixel chamfers.
    QPainterPath path;
    path.moveTo(BoardLeft, BoardTop);
    path.lineTo(BoardRight - 3, BoardTop);
    path.quadTo(BoardRight, BoardTop, BoardRight, BoardTop + 3);
    path.lineTo(BoardRight, BoardBottom);
    path.lineTo(FingersRight, BoardBottom);
    path.lineTo(FingersRight, FingersBottom - 2);
    path.lineTo(FingersRight - 2, FingersBottom);
    path.lineTo(FingersLeft + 2, FingersBottom);
    path.lineTo(FingersLeft, FingersBottom - 2);
    path.lineTo(FingersLeft, BoardBottom);
    path.lineTo(BoardLeft, BoardBottom);
    path.closeSubpath();
    // The key notch between the two banks of contacts.
    QPainterPath notch;
    // The notch spans x 221 to 232 and y 421 to 451, reaching past FingersBottom so it opens
    // through the bottom edge. drawTraces and drawEdgeConnector skip the same 220 to 232 band.
    notch.addRoundedRect(QRectF(221, 421, 11, 30), 3, 3);
    return path.subtracted(notch);
}

void CardScene::drawBackdrop(QImage &image)
{
    QPainter p(&image);
    begin(p);
    // The gradient runs corner to corner in picture coordinates, from light at top-left to
    // slightly darker at bottom-right.
    QLinearGradient g(0, 0, Width, Height);
    g.setColorAt(0, QColor(238, 238, 235));
    g.setColorAt(1, QColor(212, 213, 210));
    p.fillRect(QRect(0, 0, Width, Height), g);
}

void CardScene::drawShadows(QImage &image, const QPainterPath &shapes, double radius,
                            const QPointF &offset, double opacity)
{
    QImage mask(image.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        begin(p);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(offset);
        p.fillPath(shapes, Qt::black);
    }
    blurAlpha(mask, int(radius * m_scale));
    QPainter p(&image);
    p.setOpacity(opacity);
    p.drawImage(0, 0, mask);
}

void CardScene::drawBoard(QPainter &p)
{
    const QPainterPath outline = boardOutline();
    // The board's cut edge shows below and to the right: bare laminate.
    p.fillPath(outline.translated(1.2, 1.8), QColor(120, 132, 84));
    p.fillPath(outline, MaskBare);

    // Solder mask never lies perfectly even: faint blotches of thicker and
    // thinner coating.
    QImage blotches(48, 36, QImage::Format_ARGB32);
    for (int y = 0; y < blotches.height(); ++y)
        for (int x = 0; x < blotches.width(); ++x) {
            // Positive samples lighten up to alpha 17 (2.5 times 7) and negative ones darken up to
            // 22 (2.5 times 9); samples beyond 2.5 either way are capped. This takes 1728 draws
            // from m_rng.
            const double v = m_rng.gauss();
            blotches.setPixel(x, y, v > 0 ? qRgba(255, 255, 255, int(std::min(v, 2.5) * 7))
                                          : qRgba(0, 0, 0, int(std::min(-v, 2.5) * 9)));
        }
    p.save();
    // The stretched image covers the whole bounding box, including the space beside the tab, so
    // the clip keeps it inside the outline.
    p.setClipPath(outline);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(BoardLeft, BoardTop, BoardRight - BoardLeft, FingersBottom - BoardTop),
                blotches);
    p.restore();
    // The board edge shows the bare laminate where the mask stops.
    p.setPen(QPen(QColor(150, 160, 110), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

void CardScene::drawCopper(QPainter &p)
{
    // Ground and power pours; the gaps around them show as darker lanes.
    QPainterPath pour;
    // Five pour rectangles. The 4-pixel spaces between them, such as x 444 to 448 and y 192 to
    // 196, keep MaskBare and read as darker lanes.
    pour.addRoundedRect(QRectF(104, 22, 340, 170), 3, 3);
    pour.addRoundedRect(QRectF(250, 196, 338, 192), 3, 3);
    pour.addRoundedRect(QRectF(104, 196, 140, 192), 3, 3);
    pour.addRoundedRect(QRectF(448, 22, 140, 90), 3, 3);
    pour.addRoundedRect(QRectF(448, 152, 108, 40), 3, 3);
    // With winding fill, pour rectangles moved so they overlap still fill solid instead of
    // cancelling each other.
    pour.setFillRule(Qt::WindingFill);
    p.fillPath(pour, MaskCopper);

    // Thermal relief and clearance pattern: a fine grid of small bare holes
    // as a hatched pour would show.
    p.setPen(Qt::NoPen);
    p.setBrush(shade(MaskCopper, 0.9));
    // Each of the 40 candidates takes two draws whether or not it lands in a pour, so the number
    // of dots varies with the seed while the amount of m_rng taken stays fixed.
    for (int i = 0; i < 40; ++i) {
        const QPointF c(m_rng.uniform(110, 580), m_rng.uniform(28, 380));
        if (pour.contains(c))
            p.drawEllipse(c, 3.6, 3.6);
    }
}

void CardScene::route(QPainter &p, QPointF from, QPointF to, double width, bool verticalFirst)
{
    // Straight runs joined by 45 degree corners, as a router lays them.
    QPainterPath path(from);
    // Worked case from (300, 240) to (314, 180) with verticalFirst: dx 14, dy -60, diag 14, sx 1,
    // sy -1. The corner a is (300, 194), the diagonal reaches (314, 180), and the final lineTo
    // adds nothing.
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    // The diagonal covers diag pixels on each axis, the shorter of the two distances; the rest is
    // straight. If either distance is zero the diagonal vanishes and the path is one straight run.
    const double diag = std::min(std::abs(dx), std::abs(dy));
    const double sx = dx < 0 ? -1 : 1;
    const double sy = dy < 0 ? -1 : 1;
    // The path is a straight run, a diagonal and a straight run, and at most one straight run has
    // length. With verticalFirst, leftover vertical distance comes before the diagonal and
    // leftover horizontal distance after it; otherwise horizontal comes first and vertical last.
    if (verticalFirst) {
        const QPointF a(from.x(), to.y() - sy * diag);
        path.lineTo(a);
        path.lineTo(a + QPointF(sx * diag, sy * diag));
    } else {
        const QPointF a(to.x() - sx * diag, from.y());
        path.lineTo(a);
        path.lineTo(a + QPointF(sx * diag, sy * diag));
    }
    path.lineTo(to);
    p.setBrush(Qt::NoBrush);
    // The path is stroked twice: first in MaskBare, 3.2 wider, leaving a 1.6-pixel clearance lane
    // each side, then the trace itself. A trace routed later paints its clearance over earlier
    // ones that come within 1.6 pixels. The painter is left with this pen and no brush.
    p.setPen(QPen(MaskBare, width + 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(MaskTrace, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void CardScene::via(QPainter &p, const QPointF &centre, bool tented)
{
    // A tented via shows as a dark ring of radius 3.6 with a lighter mound and a dark dimple. An
    // open via gets a dark ring of 3.8, a tinned annulus of 2.6 and a dark drill hole of 1.1.
    if (tented) {
        p.setPen(Qt::NoPen);
        p.setBrush(MaskBare);
        p.drawEllipse(centre, 3.6, 3.6);
        p.setBrush(shade(MaskTrace, 1.1));
        p.drawEllipse(centre, 2.4, 2.4);
        p.setBrush(shade(MaskTrace, 0.75));
        p.drawEllipse(centre, 0.9, 0.9);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(MaskBare);
        p.drawEllipse(centre, 3.8, 3.8);
        // The gradient centre is moved 0.6 up and left so the bright spot faces the upper-left key
        // light that bevel and applyCamera also assume.
        QRadialGradient g(centre - QPointF(0.6, 0.6), 2.6);
        g.setColorAt(0, QColor(236, 236, 230));
        g.setColorAt(1, QColor(150, 152, 148));
        p.setBrush(g);
        p.drawEllipse(centre, 2.6, 2.6);
        p.setBrush(QColor(24, 30, 26));
        p.drawEllipse(centre, 1.1, 1.1);
    }
}

void CardScene::drawTraces(QPainter &p)
{
    // Edge connector up to the bridge: a fan of signal lines.
    const double fingerPitch = 5.0;
    int n = 0;
    // The for-increment still runs after continue, so n counts finger positions, not traces drawn.
    // x takes 63 values, 174, 179 and on up to 484.
    for (double x = FingersLeft + 8; x < FingersRight - 8; x += fingerPitch, ++n) {
        // x = 224 and x = 229 fall inside the notch.
        if (x > 220 && x < 232)
            continue; // key notch
        // Every third position (n = 2, 5, 8 and so on) gets no trace, thinning the fan.
        if (n % 3 == 2)
            continue;
        // The 1.6 offset puts the start near the middle of a 3.4-wide finger, and y 398 lies just
        // below the board body edge, on the tab.
        const QPointF start(x + 1.6, BoardBottom + 2);
        // The fan squeezes the fingers' 310-pixel span into about 87 pixels: x = 174 maps to
        // 290.24 and x = 484 to 377.04.
        const double targetX = 288 + (x - FingersLeft) * 0.28;
        const QPointF end(targetX, 352);
        // Two legs: a vertical stub up to y 382, 379, 376 or 373 by n % 4, so neighbouring traces
        // turn at staggered heights, then a 45-degree run to y 352.
        route(p, start, QPointF(start.x(), 382 - (n % 4) * 3.0), 1.1, true);
        route(p, QPointF(start.x(), 382 - (n % 4) * 3.0), end, 1.1, true);
    }

    // Bridge to UART: a parallel bus.
    for (int i = 0; i < 12; ++i) {
        // Twelve lines from (300 + 4.6i, 240) to (314 + 4i, 180); i = 0 is the worked case in
        // route. The vias placed at the end of this method sit on the same start points.
        const QPointF a(300 + i * 4.6, 240);
        const QPointF b(314 + i * 4.0, 180);
        route(p, a, b, 1.1, true);
    }
    // Bridge to the serial EEPROM and the local bus.
    for (int i = 0; i < 4; ++i)
        route(p, QPointF(380, 270 + i * 5.0), QPointF(424, 300 + i * 5.0), 1.1, false);

    // UART to the line drivers of both ports.
    for (int i = 0; i < 6; ++i) {
        route(p, QPointF(296, 124 + i * 6.0), QPointF(226, 128 + i * 8.0), 1.2, false);
        route(p, QPointF(296, 150 + i * 4.0), QPointF(228, 226 + i * 8.0), 1.2, false);
    }
    // Line drivers to the connector pins.
    for (int i = 0; i < 5; ++i) {
        route(p, QPointF(178, 124 + i * 9.0), QPointF(103, 118 + i * 10.0), 1.6, false);
        route(p, QPointF(178, 228 + i * 9.0), QPointF(103, 258 + i * 10.0), 1.6, false);
    }
    // Clock: oscillator to the selection jumper and on to the UART.
    route(p, QPointF(502, 134), QPointF(512, 134), 1.4, false);
    route(p, QPointF(527, 142), QPointF(368, 162), 1.4, true);
    route(p, QPointF(538, 142), QPointF(366, 150), 1.4, true);
    // RS-485 direction control to the A and B jumpers.
    route(p, QPointF(368, 130), QPointF(573, 196), 1.2, false);
    route(p, QPointF(368, 136), QPointF(586, 200), 1.2, false);
    route(p, QPointF(573, 166), QPointF(520, 104), 1.2, true);
    route(p, QPointF(586, 166), QPointF(560, 60), 1.2, true);

    // Power: wide tracks from the edge connector.
    route(p, QPointF(FingersRight - 14, BoardBottom), QPointF(540, 330), 3.2, true);
    route(p, QPointF(540, 330), QPointF(560, 250), 3.2, true);
    route(p, QPointF(FingersLeft + 12, BoardBottom), QPointF(120, 360), 3.2, true);
    route(p, QPointF(120, 360), QPointF(70, 360), 3.2, false);

    // A sprinkling of stitching and signal vias.
    for (int i = 0; i < 70; ++i) {
        // Seventy vias with three draws each. Positions ignore pours and traces, and each via is
        // tented when its draw falls below 0.55.
        const QPointF c(m_rng.uniform(108, 590), m_rng.uniform(24, 388));
        via(p, c, m_rng.uniform() < 0.55);
    }
    // One tented via under each bus start point, on the same x values as the bus loop above.
    for (int i = 0; i < 12; ++i)
        via(p, QPointF(300 + i * 4.6, 240), true);
}

void CardScene::drawEdgeConnector(QPainter &p)
{
    // Fingers start at y 400, 4 pixels below the board body edge, and stop 2.5 above
    // FingersBottom, so each is 36.5 pixels tall.
    const double top = BoardBottom + 4;
    for (double x = FingersLeft + 8; x < FingersRight - 8; x += 5.0) {
        if (x > 220 && x < 232)
            continue;
        // The gradient runs across the 3.4-pixel width with its bright stop at 45%, giving each
        // finger a rounded sheen.
        QLinearGradient g(x, top, x + 3.4, top);
        g.setColorAt(0, QColor(176, 132, 52));
        g.setColorAt(0.45, QColor(244, 206, 120));
        g.setColorAt(1, QColor(168, 124, 48));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(x, top, 3.4, FingersBottom - top - 2.5), 1.2, 1.2);
    }
}

void CardScene::drawSilkscreen(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    QPen pen(Silk, 1.1);
    p.setPen(pen);

    // Outlines of the parts.
    p.drawRect(QRectF(293, 244, 86, 86));     // bridge
    p.drawRect(QRectF(295, 102, 74, 74));     // UART
    p.drawRect(QRectF(454, 104, 52, 50));     // oscillator
    p.drawRect(QRectF(44, 72, 60, 134));      // connector A
    p.drawRect(QRectF(44, 234, 60, 134));     // connector B
    p.drawEllipse(QPointF(560, 352), 17, 17); // bulk capacitor
    p.drawEllipse(QPointF(74, 40), 13, 13);

    // Designators.
    silkText(p, QPointF(330, 342), QStringLiteral("U1"), 9);
    silkText(p, QPointF(374, 100), QStringLiteral("U2"), 9);
    silkText(p, QPointF(458, 100), QStringLiteral("Y1"), 9);
    silkText(p, QPointF(170, 118), QStringLiteral("U3"), 8, -90);
    silkText(p, QPointF(170, 154), QStringLiteral("U4"), 8, -90);
    silkText(p, QPointF(170, 224), QStringLiteral("U5"), 8, -90);
    silkText(p, QPointF(170, 260), QStringLiteral("U6"), 8, -90);
    silkText(p, QPointF(416, 296), QStringLiteral("U7"), 8);
    silkText(p, QPointF(60, 68), QStringLiteral("J1"), 9);
    silkText(p, QPointF(60, 230), QStringLiteral("J2"), 9);
    silkText(p, QPointF(578, 378), QStringLiteral("C1"), 8);
    silkText(p, QPointF(90, 24), QStringLiteral("C2"), 8);

    // Jumper labels, as the guide names them.
    silkText(p, QPointF(109, 147), QStringLiteral("LDO"), 7.2);
    silkText(p, QPointF(146, 128), QStringLiteral("LDI"), 7.2);
    silkText(p, QPointF(160, 211), QStringLiteral("RS422"), 7.2);
    silkText(p, QPointF(105, 243), QStringLiteral("LDO"), 7.2);
    silkText(p, QPointF(146, 224), QStringLiteral("LDI"), 7.2);
    silkText(p, QPointF(157, 310), QStringLiteral("RS422"), 7.2);
    silkText(p, QPointF(511, 125), QStringLiteral("X1"), 7.2);
    silkText(p, QPointF(532, 125), QStringLiteral("X4"), 7.2);
    silkText(p, QPointF(546, 137.5), QStringLiteral("COM"), 7.2);
    // These labels are turned 90 degrees and read top to bottom along the right edge.
    silkText(p, QPointF(576, 197), QStringLiteral("RS485-A"), 7.2, 90);
    silkText(p, QPointF(589, 197), QStringLiteral("RS485-B"), 7.2, 90);
    silkText(p, QPointF(110, 160), QStringLiteral("JP1"), 6.5);
    silkText(p, QPointF(146, 156), QStringLiteral("JP2"), 6.5);
    silkText(p, QPointF(106, 257), QStringLiteral("JP3"), 6.5);
    silkText(p, QPointF(146, 252), QStringLiteral("JP4"), 6.5);
    silkText(p, QPointF(118, 197), QStringLiteral("JP5"), 6.5);
    silkText(p, QPointF(115, 296), QStringLiteral("JP6"), 6.5);
    silkText(p, QPointF(518, 153), QStringLiteral("JP7"), 6.5);
    silkText(p, QPointF(556, 166), QStringLiteral("JP8"), 6.5);

    // Port names beside the connectors, and the board's own legend.
    silkText(p, QPointF(110, 72), QStringLiteral("PORT A"), 8, 90);
    silkText(p, QPointF(112, 330), QStringLiteral("PORT B"), 8, 90);
    silkText(p, QPointF(380, 36), QStringLiteral("DUAL RS-422/485 PCI"), 10.5);
    silkText(p, QPointF(380, 50), QStringLiteral("REV C   0317"), 8);
    silkText(p, QPointF(520, 390), QStringLiteral("94V-0"), 7);

    // Pin-one marks.
    p.setPen(Qt::NoPen);
    p.setBrush(Silk);
    // Pin-one dots just outside the top-left corners of the bridge and UART outlines.
    p.drawEllipse(QPointF(289, 248), 1.6, 1.6);
    p.drawEllipse(QPointF(291, 106), 1.6, 1.6);

    // Everything above is always drawn; the fine print below appears only when detailed() holds.
    if (!detailed())
        return;
    // Fine print a picture of half the resolution smears into a line: pin
    // numbers of the chips, corner ticks on the outlines, the maker's legend.
    silkText(p, QPointF(284.5, 244), QStringLiteral("1"), 4.5, 0, false);
    silkText(p, QPointF(286.5, 102), QStringLiteral("1"), 4.5, 0, false);
    silkText(p, QPointF(376, 336), QStringLiteral("64"), 4.5, 0, false);
    silkText(p, QPointF(378, 62), QStringLiteral("MADE IN TAIWAN  E213447"), 4.5, 0, false);
    silkText(p, QPointF(520, 382), QStringLiteral("UL  CE  FC"), 4.5, 0, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Silk, 0.5));
    // Each outline is inset by 3 pixels, and from each inset corner two 4-pixel strokes point
    // inward. For the bridge, the top-left corner (296, 247) gets lines to (300, 247) and (296,
    // 251).
    for (const QRectF &r : {QRectF(293, 244, 86, 86), QRectF(295, 102, 74, 74),
                            QRectF(454, 104, 52, 50)}) {
        const QRectF in = r.adjusted(3, 3, -3, -3);
        for (const QPointF &corner : {in.topLeft(), in.topRight(), in.bottomLeft(),
                                      in.bottomRight()}) {
            // The signs point each tick toward the rectangle's centre.
            const double sx = corner.x() < r.center().x() ? 1 : -1;
            const double sy = corner.y() < r.center().y() ? 1 : -1;
            p.drawLine(corner, corner + QPointF(4 * sx, 0));
            p.drawLine(corner, corner + QPointF(0, 4 * sy));
        }
    }
}

void CardScene::addParts()
{
    // The bracket is pushed first so the D-sub connectors and every other part paint over it.
    addBracket();
    // 139 and 301 are the connectors' vertical centres. addBracket cuts its two D openings at the
    // same y values, so these must change together.
    addDb9(139);
    addDb9(301);

    // QFP with 24 leads per side and three marking lines; the PLCC below has 11 pads per side.
    addQfp(QRectF(300, 251, 72, 72), 24, {QStringLiteral("KB-32P"),
                                          QStringLiteral("K0317A"),
                                          QStringLiteral("TAIWAN")});
    addPlcc(QRectF(302, 109, 60, 60), 11, {QStringLiteral("KU-2C"),
                                          QStringLiteral("2CH UART"),
                                          QStringLiteral("0311")});
    addOscillator(QRectF(458, 108, 44, 42));

    // Line drivers, two per port.
    addSoic(QPointF(196, 128), false, QStringLiteral("DX485"));
    addSoic(QPointF(196, 164), false, QStringLiteral("DX485"));
    addSoic(QPointF(196, 232), false, QStringLiteral("DX485"));
    addSoic(QPointF(196, 268), false, QStringLiteral("DX485"));
    addSoic(QPointF(436, 316), false, QStringLiteral("EE1K"));

    // Termination resistors beside their jumpers, decoupling everywhere.
    addChipResistor(QPointF(134, 170), false, false, QStringLiteral("121"));
    addChipResistor(QPointF(176, 140), true, false, QStringLiteral("121"));
    addChipResistor(QPointF(130, 266), false, false, QStringLiteral("121"));
    addChipResistor(QPointF(176, 236), true, false, QStringLiteral("121"));
    addChipResistor(QPointF(196, 207), false, false, QStringLiteral("103"));
    addChipResistor(QPointF(196, 306), false, false, QStringLiteral("103"));
    addChipResistor(QPointF(560, 214), false, false, QStringLiteral("472"));
    addChipResistor(QPointF(560, 226), false, false, QStringLiteral("472"));
    // Fifteen capacitors. Each takes one draw for orientation here and one more for tint inside
    // addChipResistor.
    for (const QPointF &c : {QPointF(226, 118), QPointF(226, 156), QPointF(226, 222),
                             QPointF(226, 260), QPointF(386, 248), QPointF(386, 326),
                             QPointF(290, 336), QPointF(378, 112), QPointF(378, 170),
                             QPointF(512, 110), QPointF(454, 160), QPointF(420, 240),
                             QPointF(268, 210), QPointF(500, 260), QPointF(520, 296)})
        addChipResistor(c, m_rng.uniform() < 0.5, true);
    for (const QPointF &c : {QPointF(410, 176), QPointF(410, 190), QPointF(250, 300),
                             QPointF(262, 130)})
        addChipResistor(c, false, false, QStringLiteral("4701"));
    // Each entry takes four draws from m_rng: orientation, resistor or capacitor, whether it gets
    // a code, and the tint inside addChipResistor.
    for (const QPointF &c : {QPointF(262, 70), QPointF(276, 70), QPointF(290, 70),
                             QPointF(470, 226), QPointF(484, 226), QPointF(530, 240),
                             QPointF(452, 270), QPointF(478, 282), QPointF(240, 372),
                             QPointF(198, 336), QPointF(212, 336), QPointF(226, 336),
                             QPointF(420, 140), QPointF(548, 60), QPointF(562, 60),
                             QPointF(156, 50), QPointF(170, 50), QPointF(410, 60)})
        addChipResistor(c, m_rng.uniform() < 0.4, m_rng.uniform() < 0.6,
                        m_rng.uniform() < 0.5 ? QStringLiteral("103") : QString());
    addSoic(QPointF(236, 60), false, QStringLiteral("LV33"));
    for (const QPointF &c : {QPointF(272, 150), QPointF(272, 164), QPointF(248, 190),
                             QPointF(248, 288), QPointF(404, 214), QPointF(404, 228)})
        addResistorArray(c);
    addDiode(QPointF(96, 382), false);
    addDiode(QPointF(530, 200), true);
    for (const QPointF &c : {QPointF(500, 330), QPointF(136, 90), QPointF(440, 80)})
        addTestPoint(c);
    addTantalum(QPointF(250, 352), false);
    addTantalum(QPointF(470, 196), true);
    addTantalum(QPointF(140, 370), false);
    addElectrolytic(QPointF(560, 352), 15);
    addElectrolytic(QPointF(74, 40), 11.5);

    // The jumper blocks, one under each highlight circle of the guide.
    addHeader(QRectF(127, 133, 14, 22), 2, true, 0);   // port A output termination
    addHeader(QRectF(144, 131, 22, 14), 2, false, 0);  // port A input termination
    addHeader(QRectF(123, 229, 14, 22), 2, true, 0);   // port B output termination
    addHeader(QRectF(144, 227, 22, 14), 2, false, 0);  // port B input termination
    addHeader(QRectF(134, 200, 23, 14), 2, false, -1); // port A RS-422, open
    addHeader(QRectF(131, 299, 23, 14), 2, false, -1); // port B RS-422, open
    addHeader(QRectF(566, 170, 14, 22), 2, true, 0);   // port A RS-485
    addHeader(QRectF(579, 170, 14, 22), 2, true, 0);   // port B RS-485
    // Three pins laid out horizontally, with the shunt on pins 0 and 1.
    addHeader(QRectF(511, 127, 32, 14), 3, false, 0);  // clock, cap on X1

    // Pushed last, so the sticker paints over anything beneath it.
    addSticker(QRectF(412, 352, 84, 30));
}

void CardScene::addQfp(const QRectF &body, int pinsPerSide, const QStringList &marking)
{
    QPainterPath fp;
    // The footprint pads the body by 3 pixels, while the leads reach 5.5, so lead tips fall
    // outside the shadow shape.
    fp.addRect(body.adjusted(-3, -3, 3, 3));
    // The closure copies body, pinsPerSide and marking, so it can run after this call returns;
    // this is captured so detailed() can be called.
    m_parts.push_back({fp, [=, this](QPainter &p) {
        // Leads are spaced by width over pins plus 1: 72 / 25 = 2.88, so they run from 2.88 to
        // 69.12, leaving one step clear at each corner.
        const double step = body.width() / (pinsPerSide + 1);
        p.setPen(Qt::NoPen);
        for (int i = 1; i <= pinsPerSide; ++i) {
            const double o = i * step;
            QLinearGradient lead(0, 0, 0, 5);
            p.setBrush(Tin);
            // For each i, one lead per side, 1.4 wide and 5.5 long, running outward from the body
            // edge.
            p.drawRect(QRectF(body.left() + o - 0.7, body.top() - 5.5, 1.4, 5.5));
            p.drawRect(QRectF(body.left() + o - 0.7, body.bottom(), 1.4, 5.5));
            p.drawRect(QRectF(body.left() - 5.5, body.top() + o - 0.7, 5.5, 1.4));
            p.drawRect(QRectF(body.right(), body.top() + o - 0.7, 5.5, 1.4));
            if (detailed()) {
                // The solder fillet at each foot catches the light.
                p.setBrush(QColor(232, 234, 232));
                // Bright 1.6-pixel fillets at the outer end of each lead.
                p.drawRect(QRectF(body.left() + o - 0.45, body.top() - 5.3, 0.9, 1.6));
                p.drawRect(QRectF(body.left() + o - 0.45, body.bottom() + 3.7, 0.9, 1.6));
                p.drawRect(QRectF(body.left() - 5.3, body.top() + o - 0.45, 1.6, 0.9));
                p.drawRect(QRectF(body.right() + 3.7, body.top() + o - 0.45, 1.6, 0.9));
                p.setBrush(Tin);
            }
        }
        QLinearGradient g(body.topLeft(), body.bottomRight());
        g.setColorAt(0, QColor(52, 52, 54));
        g.setColorAt(1, QColor(24, 24, 26));
        p.setBrush(g);
        p.setPen(QPen(QColor(70, 70, 72), 0.8));
        p.drawRect(body);
        // The seed comes from the body position: (300, 251) gives 300 times 131 plus 251 = 39551.
        // The same chip gets the same mottling on every render, and m_rng is left untouched.
        Random grain(quint64(body.left() * 131 + body.top()));
        texture(p, body, grain, 500, 10);
        bevel(p, body, 50);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(18, 18, 20));
        // A dimple 6 pixels in from the top-left corner, on the same corner as the silkscreen
        // pin-one dot.
        p.drawEllipse(body.topLeft() + QPointF(6, 6), 2.4, 2.4);
        const QColor ink(168, 170, 168);
        // Offsets of (i minus (n-1)/2) times 11 centre the block of lines: three lines sit at -11,
        // 0 and 11, two at -5.5 and 5.5. The first line uses the larger font.
        for (int i = 0; i < marking.size(); ++i)
            centredText(p, body.center() + QPointF(0, (i - (marking.size() - 1) / 2.0) * 11),
                        marking.at(i), markFont(i == 0 ? 10 : 8), ink);
    }});
}

void CardScene::addPlcc(const QRectF &body, int pinsPerSide, const QStringList &marking)
{
    QPainterPath fp;
    fp.addRect(body.adjusted(-2, -2, 2, 2));
    m_parts.push_back({fp, [=](QPainter &p) {
        // 60 / 12 = 5 pixels between pads.
        const double step = body.width() / (pinsPerSide + 1);
        p.setPen(Qt::NoPen);
        p.setBrush(Tin);
        for (int i = 1; i <= pinsPerSide; ++i) {
            const double o = i * step;
            // Pads are 3 long with 0.5 tucked under the body, so 2.5 pixels show.
            p.drawRect(QRectF(body.left() + o - 1.2, body.top() - 2.5, 2.4, 3));
            p.drawRect(QRectF(body.left() + o - 1.2, body.bottom() - 0.5, 2.4, 3));
            p.drawRect(QRectF(body.left() - 2.5, body.top() + o - 1.2, 3, 2.4));
            p.drawRect(QRectF(body.right() - 0.5, body.top() + o - 1.2, 3, 2.4));
        }
        QPainterPath shape;
        // The top-left corner is cut 5 pixels on each side, marking the pin-one corner of the
        // package.
        shape.moveTo(body.left() + 5, body.top());
        shape.lineTo(body.right(), body.top());
        shape.lineTo(body.right(), body.bottom());
        shape.lineTo(body.left(), body.bottom());
        shape.lineTo(body.left(), body.top() + 5);
        shape.closeSubpath();
        QLinearGradient g(body.topLeft(), body.bottomRight());
        g.setColorAt(0, QColor(58, 58, 60));
        g.setColorAt(1, QColor(28, 28, 30));
        p.setBrush(g);
        p.setPen(QPen(QColor(80, 80, 82), 0.8));
        p.drawPath(shape);
        // The seed is 302 times 131 plus 109 = 39671, from the body position as in addQfp.
        Random grain(quint64(body.left() * 131 + body.top()));
        texture(p, body, grain, 400, 10);
        bevel(p, body, 50);
        p.setPen(QPen(QColor(40, 40, 42), 0.8));
        p.setBrush(Qt::NoBrush);
        // An inner rectangle 4 pixels in outlines the raised top of the moulding.
        p.drawRect(body.adjusted(4, 4, -4, -4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 22));
        // A pin-one dimple centred on the top edge, 7 pixels down.
        p.drawEllipse(QPointF(body.center().x(), body.top() + 7), 2.0, 2.0);
        const QColor ink(172, 174, 172);
        for (int i = 0; i < marking.size(); ++i)
            centredText(p, body.center() + QPointF(0, (i - (marking.size() - 1) / 2.0) * 10),
                        marking.at(i), markFont(i == 0 ? 9 : 7), ink);
    }});
}

void CardScene::addSoic(const QPointF &centre, bool vertical, const QString &marking)
{
    // The body is 18 by 14, centred on the given point.
    const QRectF body(centre.x() - 9, centre.y() - 7, 18, 14);
    QPainterPath fp;
    fp.addRect(body);
    m_parts.push_back({fp, [=, this](QPainter &p) {
        p.save();
        // The rotation happens about the centre (translate, rotate, translate back), so a vertical
        // part turns in place.
        p.translate(centre);
        if (vertical)
            p.rotate(90);
        p.translate(-centre);
        p.setPen(Qt::NoPen);
        p.setBrush(Tin);
        for (int i = 0; i < 4; ++i) {
            // Leads sit 2.2, 6.8, 11.4 and 16.0 from the left edge; the last one ends at 17.8,
            // inside the 18-pixel body.
            const double x = body.left() + 2.2 + i * 4.6;
            p.drawRect(QRectF(x, body.top() - 3.5, 1.8, 3.5));
            p.drawRect(QRectF(x, body.bottom(), 1.8, 3.5));
            // Detailed mode adds a bright fillet near each lead tip and a dark line just off the
            // body where the lead bends.
            if (detailed()) {
                p.setBrush(QColor(234, 236, 234));
                p.drawRect(QRectF(x + 0.4, body.top() - 3.3, 1.0, 1.3));
                p.drawRect(QRectF(x + 0.4, body.bottom() + 2.0, 1.0, 1.3));
                p.setBrush(QColor(120, 122, 120));
                p.drawRect(QRectF(x, body.top() - 1.0, 1.8, 0.5));
                p.drawRect(QRectF(x, body.bottom() + 0.5, 1.8, 0.5));
                p.setBrush(Tin);
            }
        }
        QLinearGradient g(body.topLeft(), body.bottomRight());
        g.setColorAt(0, QColor(50, 50, 52));
        g.setColorAt(1, QColor(26, 26, 28));
        p.setBrush(g);
        p.drawRect(body);
        bevel(p, body, 45);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(18, 18, 20));
        p.drawEllipse(body.topLeft() + QPointF(2.6, 2.6), 1.1, 1.1);
        // The marking sits half a pixel down and right of centre, in a 5.5-pixel font.
        centredText(p, body.center() + QPointF(0.5, 0.5), marking, markFont(5.5),
                    QColor(150, 152, 150));
        p.restore();
    }});
}

void CardScene::addChipResistor(const QPointF &centre, bool vertical, bool capacitor,
                                const QString &code)
{
    // Capacitors are 7.5 by 4.6 and resistors 11 by 6.
    const double len = capacitor ? 7.5 : 11.0;
    const double wid = capacitor ? 4.6 : 6.0;
    const QRectF body(-len / 2, -wid / 2, len, wid);
    QPainterPath fp;
    // The body is defined around the origin, then rotated and translated; mapRect returns the
    // bounding box, so vertical swaps the extents. A vertical resistor at (176, 140) covers x 173
    // to 179 and y 134.5 to 145.5.
    fp.addRect(QTransform().translate(centre.x(), centre.y()).rotate(vertical ? 90 : 0)
                   .mapRect(body));
    // The tint is drawn when the part is added, not when it is painted, so each part's colour is
    // fixed while the list is built. The 0.9 to 1.08 factor goes through shade, which clamps
    // channels to 255.
    const double tint = m_rng.uniform(0.9, 1.08);
    m_parts.push_back({fp, [=, this](QPainter &p) {
        p.save();
        p.translate(centre);
        if (vertical)
            p.rotate(90);
        p.setPen(Qt::NoPen);
        if (detailed()) {
            // Solder fillets rising from the pads to the end caps.
            for (double side : {-1.0, 1.0}) {
                // The fillet centre is at len/2 plus 0.5, which for a resistor is 6.0, so the
                // fillet spans 5.0 to 7.0. The body ends at 5.5 and covers the inner half, leaving
                // 1.5 pixels past the end. The gradient runs dark at the outer tip to brightest at
                // 60%.
                const double x = side * (len / 2 + 0.5);
                QLinearGradient fillet(x + side * 0.9, 0, x - side * 0.9, 0);
                fillet.setColorAt(0, QColor(150, 154, 150));
                fillet.setColorAt(0.6, QColor(240, 242, 238));
                fillet.setColorAt(1, QColor(176, 178, 174));
                p.setBrush(fillet);
                p.drawRoundedRect(QRectF(x - 1.0, -wid / 2 + 0.3, 2.0, wid - 0.6), 0.8, 0.8);
            }
        }
        const QColor bodyColour =
            capacitor ? shade(QColor(176, 140, 98), tint) : shade(QColor(30, 30, 32), tint);
        p.setBrush(bodyColour);
        p.drawRect(body);
        QLinearGradient end(0, -wid / 2, 0, wid / 2);
        end.setColorAt(0, QColor(230, 230, 226));
        end.setColorAt(1, QColor(150, 152, 150));
        p.setBrush(end);
        // End caps are 2.2 wide on resistors and 1.7 on capacitors, overlaid on both ends, with a
        // vertical gradient lighter at the top.
        const double cap = capacitor ? 1.7 : 2.2;
        p.drawRect(QRectF(-len / 2, -wid / 2, cap, wid));
        p.drawRect(QRectF(len / 2 - cap, -wid / 2, cap, wid));
        // An empty code leaves the part unmarked.
        if (!code.isEmpty())
            centredText(p, QPointF(0, 0.2), code, markFont(4.6), QColor(226, 226, 222));
        p.restore();
    }});
}

void CardScene::addResistorArray(const QPointF &centre)
{
    // The body is 13 by 6.4. Four 1.8-pixel pads per side sit at 1.0 plus 3.2i, reaching 1.2
    // beyond each long edge. The body below is inset 0.6 top and bottom, so each pad shows in
    // full.
    const QRectF body(centre.x() - 6.5, centre.y() - 3.2, 13, 6.4);
    QPainterPath fp;
    fp.addRect(body);
    m_parts.push_back({fp, [=](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tin);
        for (int i = 0; i < 4; ++i) {
            const double x = body.left() + 1.0 + i * 3.2;
            p.drawRect(QRectF(x, body.top() - 1.2, 1.8, 1.8));
            p.drawRect(QRectF(x, body.bottom() - 0.6, 1.8, 1.8));
        }
        p.setBrush(QColor(28, 28, 30));
        p.drawRect(body.adjusted(0, 0.6, 0, -0.6));
        centredText(p, body.center(), QStringLiteral("103"), markFont(4.4), QColor(220, 220, 216));
    }});
}

void CardScene::addDiode(const QPointF &centre, bool vertical)
{
    // The body runs from -7 to 7. Terminals at -9 to -6 and 6 to 9 tuck 1 pixel under it. The
    // cathode band at -5.5 to -3.9 lies at the negative end, which rotate(90) moves to the top,
    // since (x, 0) maps to (0, x).
    const QRectF body(-7, -4, 14, 8);
    QPainterPath fp;
    fp.addRect(QTransform().translate(centre.x(), centre.y()).rotate(vertical ? 90 : 0)
                   .mapRect(body));
    m_parts.push_back({fp, [=](QPainter &p) {
        p.save();
        p.translate(centre);
        if (vertical)
            p.rotate(90);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 200, 196));
        p.drawRect(QRectF(-9, -2.5, 3, 5));
        p.drawRect(QRectF(6, -2.5, 3, 5));
        p.setBrush(QColor(36, 36, 38));
        p.drawRoundedRect(body, 1, 1);
        p.setBrush(QColor(170, 170, 166));
        p.drawRect(QRectF(-5.5, -4, 1.6, 8));
        bevel(p, body, 40);
        p.restore();
    }});
}

void CardScene::addTestPoint(const QPointF &centre)
{
    QPainterPath fp;
    // There is no transform here, so the closure needs no save and restore.
    fp.addEllipse(centre, 3, 3);
    m_parts.push_back({fp, [=](QPainter &p) {
        QRadialGradient g(centre - QPointF(0.8, 0.8), 3.2);
        g.setColorAt(0, QColor(250, 250, 246));
        g.setColorAt(1, QColor(150, 150, 146));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(centre, 2.8, 2.8);
    }});
}

void CardScene::addTantalum(const QPointF &centre, bool vertical)
{
    // The polarity band sits at -7 to -4.8, at the negative end; the "106" label is shifted 1.5
    // right to clear it.
    const QRectF body(-8, -4.5, 16, 9);
    QPainterPath fp;
    fp.addRect(QTransform().translate(centre.x(), centre.y()).rotate(vertical ? 90 : 0)
                   .mapRect(body));
    m_parts.push_back({fp, [=](QPainter &p) {
        p.save();
        p.translate(centre);
        if (vertical)
            p.rotate(90);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(188, 188, 184));
        p.drawRect(QRectF(-9.5, -3, 3, 6));
        p.drawRect(QRectF(6.5, -3, 3, 6));
        QLinearGradient g(0, -4.5, 0, 4.5);
        g.setColorAt(0, QColor(236, 196, 70));
        g.setColorAt(1, QColor(196, 150, 38));
        p.setBrush(g);
        p.drawRoundedRect(body, 1, 1);
        p.setBrush(QColor(120, 82, 30));
        p.drawRect(QRectF(-7, -4.5, 2.2, 9));
        centredText(p, QPointF(1.5, 0), QStringLiteral("106"), markFont(5), QColor(110, 76, 24));
        p.restore();
    }});
}

void CardScene::addElectrolytic(const QPointF &centre, double radius)
{
    QPainterPath fp;
    // The footprint is one pixel wider in radius than the can, so the shadow rims it.
    fp.addEllipse(centre, radius + 1, radius + 1);
    m_parts.push_back({fp, [=](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(24, 34, 78));
        p.drawEllipse(centre, radius, radius);
        // The negative stripe on the sleeve.
        p.setBrush(QColor(150, 160, 182));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, so 200 to
        // 250 degrees lies lower left. The top disc drawn next, of radius minus 2.4, covers the
        // pie's centre and leaves the stripe on the outer 2.4-pixel ring.
        p.drawPie(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                  200 * 16, 50 * 16);
        // The gradient centre is moved toward the upper left and reaches 1.1 times the radius, so
        // the dome highlight faces the key light.
        QRadialGradient top(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.1);
        top.setColorAt(0, QColor(236, 238, 240));
        top.setColorAt(0.6, QColor(176, 180, 184));
        top.setColorAt(1, QColor(120, 124, 128));
        p.setBrush(top);
        p.drawEllipse(centre, radius - 2.4, radius - 2.4);
        p.setPen(QPen(QColor(110, 114, 118), 1.0));
        // The vent cross has arms of radius minus 5: 10 pixels on the 15 can and 6.5 on the 11.5
        // can.
        const double r = radius - 5;
        p.drawLine(centre + QPointF(-r, 0), centre + QPointF(r, 0));
        p.drawLine(centre + QPointF(0, -r), centre + QPointF(0, r));
    }});
}

void CardScene::addOscillator(const QRectF &body)
{
    QPainterPath fp;
    fp.addRoundedRect(body, 4, 4);
    m_parts.push_back({fp, [=](QPainter &p) {
        QLinearGradient g(body.topLeft(), body.bottomRight());
        g.setColorAt(0, QColor(238, 240, 242));
        g.setColorAt(0.5, QColor(186, 190, 194));
        g.setColorAt(1, QColor(142, 146, 150));
        p.setPen(QPen(QColor(120, 124, 128), 1));
        p.setBrush(g);
        p.drawRoundedRect(body, 4, 4);
        p.setPen(QPen(QColor(210, 212, 214), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body.adjusted(3, 3, -3, -3), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 62, 64));
        p.drawEllipse(body.topLeft() + QPointF(6, 6), 1.4, 1.4);
        const QColor ink(40, 42, 46);
        // The two marking lines sit 5 pixels above and below centre.
        centredText(p, body.center() + QPointF(0, -5), QStringLiteral("18.432"), markFont(8), ink);
        centredText(p, body.center() + QPointF(0, 5), QStringLiteral("MHz"), markFont(7), ink);
    }});
}

void CardScene::addDb9(double cy)
{
    QPainterPath fp;
    // The footprint runs from BoardLeft, 60 wide, spanning cy plus and minus 62.
    fp.addRect(QRectF(BoardLeft, cy - 62, 60, 124));
    m_parts.push_back({fp, [=](QPainter &p) {
        // Solder joints of the nine contacts behind the body.
        for (int i = 0; i < 9; ++i) {
            // Two staggered rows: even contacts at x 91.5 and odd ones at 97.5, with y stepping by
            // 5 from cy - 20 to cy + 20, giving five front and four back joints.
            const bool back = i % 2 == 1;
            const QPointF c(back ? 97.5 : 91.5, cy - 20 + i * 5.0);
            QRadialGradient g(c - QPointF(0.8, 0.8), 3);
            g.setColorAt(0, QColor(245, 245, 240));
            g.setColorAt(1, QColor(130, 132, 130));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, 2.4, 2.4);
        }
        // Moulded body.
        const QRectF body(BoardLeft + 6, cy - 44, 36, 88);
        QLinearGradient g(body.topLeft(), body.topRight());
        g.setColorAt(0, QColor(40, 40, 42));
        g.setColorAt(0.5, QColor(58, 58, 60));
        g.setColorAt(1, QColor(30, 30, 32));
        p.setBrush(g);
        p.setPen(QPen(QColor(20, 20, 22), 0.8));
        p.drawRect(body);
        bevel(p, body, 40);
        // The stamped steel hood over the front half of the body.
        const QRectF hood(BoardLeft + 6, cy - 40, 18, 80);
        QLinearGradient hg(hood.topLeft(), hood.topRight());
        hg.setColorAt(0, QColor(170, 174, 178));
        hg.setColorAt(0.45, QColor(232, 234, 236));
        hg.setColorAt(1, QColor(150, 154, 158));
        p.setPen(QPen(QColor(110, 114, 118), 0.8));
        p.setBrush(hg);
        p.drawRect(hood);
        p.setPen(QPen(QColor(120, 124, 128), 0.8));
        p.drawLine(QPointF(hood.left() + 3, cy - 30), QPointF(hood.left() + 3, cy + 30));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(140, 144, 148));
        p.drawEllipse(QPointF(hood.center().x() + 2, cy - 33), 1.8, 1.8);
        p.drawEllipse(QPointF(hood.center().x() + 2, cy + 33), 1.8, 1.8);
        p.setPen(QPen(QColor(72, 72, 74), 0.8));
        // Three ribs cross the body right of the hood, 22 pixels apart.
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(hood.right() + 2, body.top() + i * 22),
                       QPointF(body.right() - 3, body.top() + i * 22));
        // Steel front shell along the bracket, with its board locks.
        QLinearGradient shell(BoardLeft, 0, BoardLeft + 7, 0);
        shell.setColorAt(0, QColor(150, 154, 158));
        shell.setColorAt(0.4, QColor(236, 238, 240));
        shell.setColorAt(1, QColor(130, 134, 138));
        p.setPen(Qt::NoPen);
        p.setBrush(shell);
        p.drawRect(QRectF(BoardLeft, cy - 60, 7, 120));
        // Board locks at cy plus and minus 52: an 8-pixel-tall tab with a rivet 16 pixels in from
        // BoardLeft.
        for (double dy : {-52.0, 52.0}) {
            p.setBrush(QColor(200, 202, 204));
            p.drawRect(QRectF(BoardLeft + 7, cy + dy - 4, 14, 8));
            p.setBrush(QColor(120, 122, 124));
            p.drawEllipse(QPointF(BoardLeft + 16, cy + dy), 2.2, 2.2);
        }
    }});
}

void CardScene::addBracket()
{
    QPainterPath fp;
    fp.addRect(QRectF(4, 2, 36, 443));
    // This closure draws from m_rng when it paints, not when it is added, so the brushed grain
    // takes its draws during the part paint pass, after the part shadows and before applyCamera.
    m_parts.push_back({fp, [=, this](QPainter &p) {
        // Seen slightly from the side: a narrow strip of bright zinc plate.
        QPainterPath plate;
        // The plate's top edge slants down from y 2 to 6. It narrows between y 418 and 424 into a
        // tab 14 to 30 wide, then 16 to 28, reaching y 445 below the fingers.
        plate.moveTo(8, 2);
        plate.lineTo(40, 6);
        plate.lineTo(40, 418);
        plate.lineTo(30, 424);
        plate.lineTo(28, 445);
        plate.lineTo(16, 445);
        plate.lineTo(14, 424);
        plate.lineTo(8, 418);
        plate.closeSubpath();
        QLinearGradient g(8, 0, 40, 0);
        g.setColorAt(0, QColor(150, 154, 156));
        g.setColorAt(0.3, QColor(224, 226, 228));
        g.setColorAt(0.55, QColor(196, 198, 200));
        g.setColorAt(1, QColor(132, 136, 140));
        p.setPen(QPen(QColor(110, 114, 118), 1));
        p.setBrush(g);
        p.drawPath(plate);
        // Brushed grain.
        for (int i = 0; i < 60; ++i) {
            // Sixty streaks, each taking three draws: x position, alpha between 10 and 40, and a
            // slight slant at the bottom end.
            const double x = m_rng.uniform(9, 39);
            p.setPen(QPen(QColor(255, 255, 255, m_rng.range(10, 40)), 0.6));
            p.drawLine(QPointF(x, 8), QPointF(x + m_rng.uniform(-0.5, 0.5), 416));
        }
        // Fold of the mounting tab at the top.
        p.setPen(QPen(QColor(250, 250, 250), 1.2));
        p.drawLine(QPointF(9, 10), QPointF(39, 14));
        p.setPen(QPen(QColor(110, 112, 116), 1));
        p.drawLine(QPointF(9, 13), QPointF(39, 17));
        // The two D-sub openings with their jack screws.
        for (double cy : {139.0, 301.0}) {
            QPainterPath d;
            // The opening is 68 pixels tall on the left and 60 on the right, giving the D shape.
            d.moveTo(17, cy - 34);
            d.lineTo(33, cy - 30);
            d.lineTo(33, cy + 30);
            d.lineTo(17, cy + 34);
            d.closeSubpath();
            QLinearGradient dg(17, 0, 33, 0);
            dg.setColorAt(0, QColor(90, 94, 98));
            dg.setColorAt(0.5, QColor(210, 212, 214));
            dg.setColorAt(1, QColor(110, 114, 118));
            p.setPen(QPen(QColor(70, 72, 76), 1));
            p.setBrush(dg);
            p.drawPath(d);
            p.setBrush(QColor(30, 30, 32));
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(22, cy - 27, 6, 54));
            // Jack screws sit 46 pixels above and below each opening's centre. Hexagon vertices
            // are at multiples of 60 degrees with circumradius 7, so two corners lie on the
            // horizontal axis.
            for (double dy : {-46.0, 46.0}) {
                QPolygonF hex;
                for (int k = 0; k < 6; ++k) {
                    const double a = M_PI / 3 * k;
                    hex << QPointF(25 + 7 * std::cos(a), cy + dy + 7 * std::sin(a));
                }
                QLinearGradient hg(18, 0, 32, 0);
                hg.setColorAt(0, QColor(120, 124, 128));
                hg.setColorAt(0.5, QColor(240, 240, 236));
                hg.setColorAt(1, QColor(110, 114, 118));
                p.setPen(QPen(QColor(80, 82, 86), 0.8));
                p.setBrush(hg);
                p.drawPolygon(hex);
                p.setBrush(QColor(50, 52, 56));
                p.drawEllipse(QPointF(25, cy + dy), 2.6, 2.6);
            }
        }
    }});
}

void CardScene::addHeader(const QRectF &circle, int pins, bool vertical, int capFrom)
{
    // The block sits centred under the guide's circle.
    const QPointF c = circle.center();
    // Two pins give a 19.2 by 9.6 block and three give 28.8 by 9.6.
    const double len = pins * Pitch;
    const double wid = Pitch;
    // Worked case: QRectF(127, 133, 14, 22) has its centre at (134, 144); vertical gives a block
    // at (129.2, 134.4), 9.6 wide and 19.2 tall.
    const QRectF block = vertical ? QRectF(c.x() - wid / 2, c.y() - len / 2, wid, len)
                                  : QRectF(c.x() - len / 2, c.y() - wid / 2, len, wid);
    QPainterPath fp;
    fp.addRect(block);
    m_parts.push_back({fp, [=, this](QPainter &p) {
        if (detailed()) {
            // The footprint's silkscreen outline with its pin-one number.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Silk, 0.5));
            // The outline sits 1.4 pixels outside the block, and the pin-one digit goes left of
            // the first pin when vertical and above it when horizontal.
            p.drawRect(block.adjusted(-1.4, -1.4, 1.4, 1.4));
            silkText(p, vertical ? block.topLeft() + QPointF(-4.2, 3.6)
                                 : block.topLeft() + QPointF(0.6, -2.0),
                     QStringLiteral("1"), 3.5, 0, false);
        }
        // Black plastic carrier.
        p.setPen(QPen(QColor(10, 10, 12), 0.8));
        QLinearGradient g(block.topLeft(), block.bottomRight());
        g.setColorAt(0, QColor(58, 58, 60));
        g.setColorAt(1, QColor(22, 22, 24));
        p.setBrush(g);
        p.drawRect(block);
        // Pin centres lie at Pitch times (i + 0.5) along the long axis; in the worked case they
        // fall at y 139.2 and 148.8.
        auto pinCentre = [&](int i) {
            return vertical ? QPointF(c.x(), block.top() + Pitch * (i + 0.5))
                            : QPointF(block.left() + Pitch * (i + 0.5), c.y());
        };
        for (int i = 0; i < pins; ++i) {
            const QPointF pc = pinCentre(i);
            QLinearGradient pg(pc - QPointF(1.8, 1.8), pc + QPointF(1.8, 1.8));
            pg.setColorAt(0, QColor(252, 236, 170));
            pg.setColorAt(1, QColor(170, 140, 64));
            p.setPen(Qt::NoPen);
            p.setBrush(pg);
            // Each post is a 3.6-pixel square with a diagonal gradient, bright at the upper left.
            p.drawRect(QRectF(pc.x() - 1.8, pc.y() - 1.8, 3.6, 3.6));
            if (detailed()) {
                // The post's chamfered tip: a bright flat top, darker bevels.
                p.setBrush(QColor(126, 100, 40));
                p.drawRect(QRectF(pc.x() - 1.8, pc.y() + 1.1, 3.6, 0.7));
                p.drawRect(QRectF(pc.x() + 1.1, pc.y() - 1.8, 0.7, 3.6));
                p.setBrush(QColor(255, 246, 206));
                p.drawRect(QRectF(pc.x() - 0.8, pc.y() - 0.8, 1.6, 1.6));
                p.setBrush(QColor(255, 255, 240));
                p.drawEllipse(pc + QPointF(-0.4, -0.4), 0.35, 0.35);
            }
        }
        // A negative capFrom leaves the header bare. Otherwise capFrom + 1 must be below pins for
        // the shunt to sit on two real pins.
        if (capFrom < 0)
            return;
        // The shunt over two neighbouring pins.
        const QPointF a = pinCentre(capFrom);
        const QPointF b = pinCentre(capFrom + 1);
        // The shunt spans the two pin centres padded 5.6 on every side: in the two-pin case that
        // is 11.2 across and 9.6 + 11.2 = 20.8 along.
        const QRectF cap = QRectF(a, b).normalized().adjusted(-5.6, -5.6, 5.6, 5.6);
        QLinearGradient cg(cap.topLeft(), cap.bottomRight());
        cg.setColorAt(0, QColor(70, 100, 190));
        cg.setColorAt(0.5, QColor(34, 58, 140));
        cg.setColorAt(1, QColor(20, 34, 92));
        p.setPen(QPen(QColor(14, 22, 60), 0.8));
        p.setBrush(cg);
        p.drawRoundedRect(cap, 1.5, 1.5);
        p.setPen(QPen(QColor(120, 150, 230, 160), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cap.adjusted(1.6, 1.6, -1.6, -1.6), 1, 1);
        if (detailed()) {
            // Moulding seams along the shunt's long sides.
            p.setPen(QPen(QColor(150, 176, 240, 120), 0.4));
            // Seams run along the long sides: left and right when vertical, top and bottom when
            // horizontal.
            const QRectF seam = cap.adjusted(0.8, 0.8, -0.8, -0.8);
            if (vertical) {
                p.drawLine(seam.topLeft(), seam.bottomLeft());
                p.drawLine(seam.topRight(), seam.bottomRight());
            } else {
                p.drawLine(seam.topLeft(), seam.topRight());
                p.drawLine(seam.bottomLeft(), seam.bottomRight());
            }
        }
        // The grip ridge across the middle.
        p.setPen(QPen(QColor(16, 26, 70), 1.2));
        // The ridge crosses the long axis at the midpoint between the two pins, stopping 2 pixels
        // short of each side.
        const QPointF m = (a + b) / 2;
        if (vertical)
            p.drawLine(QPointF(cap.left() + 2, m.y()), QPointF(cap.right() - 2, m.y()));
        else
            p.drawLine(QPointF(m.x(), cap.top() + 2), QPointF(m.x(), cap.bottom() - 2));
    }});
}

void CardScene::addSticker(const QRectF &rect)
{
    QPainterPath fp;
    fp.addRect(rect);
    m_parts.push_back({fp, [=](QPainter &p) {
        p.setPen(QPen(QColor(200, 200, 196), 0.6));
        p.setBrush(QColor(244, 244, 238));
        p.drawRect(rect);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 20));
        // Bars start 5 pixels in and stop once x reaches 5 pixels before the right edge.
        double x = rect.left() + 5;
        // A fixed seed makes the barcode the same in every render whatever the scene seed, and
        // this separate generator leaves m_rng untouched.
        Random bars(0xBA5C0DE);
        while (x < rect.right() - 5) {
            // Bar width is 0.7 plus 0.7 per step of bars.range(0, 2), and the gap after it is 0.7
            // plus a similar step.
            const double w = 0.7 + bars.range(0, 2) * 0.7;
            p.drawRect(QRectF(x, rect.top() + 4, w, 15));
            x += w + 0.7 + bars.range(0, 2) * 0.7;
        }
        // Bars end 19 pixels below the top of the 30-pixel label, and the serial text is centred 5
        // pixels above the bottom edge, below them.
        centredText(p, QPointF(rect.center().x(), rect.bottom() - 5),
                    QStringLiteral("S/N 0412-07331"), markFont(6), QColor(30, 30, 30));
    }});
}

void CardScene::applyCamera(QImage &image)
{
    const int w = image.width();
    const int h = image.height();

    // Lens softness: a light 3x3 blur blended with the sharp render.
    const QImage sharp = image.copy();
    // The 1-pixel border of rows and columns is skipped and keeps its sharp values.
    for (int y = 1; y < h - 1; ++y) {
        const auto *up = reinterpret_cast<const QRgb *>(sharp.constScanLine(y - 1));
        const auto *mid = reinterpret_cast<const QRgb *>(sharp.constScanLine(y));
        const auto *down = reinterpret_cast<const QRgb *>(sharp.constScanLine(y + 1));
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 1; x < w - 1; ++x) {
            int acc[3] = {0, 0, 0};
            // The outer product of the 1-2-1 weights: 4 at the centre, 2 at the edges and 1 at the
            // corners, 16 in total.
            const int weights[3] = {1, 2, 1};
            for (int k = -1; k <= 1; ++k) {
                const QRgb pix[3] = {up[x + k], mid[x + k], down[x + k]};
                for (int r = 0; r < 3; ++r) {
                    const int wgt = weights[k + 1] * weights[r];
                    acc[0] += qRed(pix[r]) * wgt;
                    acc[1] += qGreen(pix[r]) * wgt;
                    acc[2] += qBlue(pix[r]) * wgt;
                }
            }
            const QRgb s = mid[x];
            // The result mixes 60% blurred with 40% sharp, and acc/16 truncates before the
            // multiply. A flat 200 gives acc 3200, then 200 times 6 plus 200 times 4 = 2000, back
            // to 200, so flat areas stay unchanged.
            out[x] = qRgb((acc[0] / 16 * 6 + qRed(s) * 4) / 10,
                          (acc[1] / 16 * 6 + qGreen(s) * 4) / 10,
                          (acc[2] / 16 * 6 + qBlue(s) * 4) / 10);
        }
    }

    // Key light from the upper left, fall-off towards the corners, and
    // sensor noise.
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Positions are fractions of the full-resolution size, so the lighting looks the same
            // at any scale.
            const double fx = double(x) / w;
            const double fy = double(y) / h;
            const double dx = fx - 0.45;
            const double dy = fy - 0.45;
            // The base term is 1.07, minus a ramp that falls left to right and top to bottom,
            // minus a radial fall-off around (0.45, 0.45). At (0, 0) it is about 0.997; at (1, 1)
            // it is 1.07 - 0.13 - 0.109, about 0.831.
            double light = 1.07 - 0.13 * (0.6 * fx + 0.4 * fy) - 0.18 * (dx * dx + dy * dy);
            const double hx = fx - 0.3;
            const double hy = fy - 0.25;
            // A soft hotspot centred at (0.3, 0.25) adds up to 0.05.
            light += 0.05 * std::exp(-(hx * hx + hy * hy) * 14);
            // Glossy mask: a broad reflection of the soft box.
            const double band = 0.75 * fx + 0.55 * fy - 0.62;
            light += 0.07 * std::exp(-band * band * 30);
            // One luma sample, scaled by 2.8, is shared by all three channels, and each channel
            // adds its own sample scaled by 1.1, so each pixel takes four draws from m_rng.
            const double luma = m_rng.gauss() * 2.8;
            auto channel = [&](int v) {
                const double value = v * light + luma + m_rng.gauss() * 1.1;
                // Values are rounded with lround and clamped to 0 to 255, so bright pixels lit
                // above 1 saturate at 255 instead of wrapping.
                return std::clamp(int(std::lround(value)), 0, 255);
            };
            row[x] = qRgb(channel(qRed(row[x])), channel(qGreen(row[x])), channel(qBlue(row[x])));
        }
    }
}
