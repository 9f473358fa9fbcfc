#include "GdiCanvas.h"

#include <QApplication>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Larger shapes would overflow the exact arithmetic below; no picture needs them.
constexpr qint64 maxExtent = qint64(1) << 24;

using Wide = __int128;

qint64 floorDiv2(qint64 n)
{
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

// Largest d with d * d <= n.
qint64 isqrt(qint64 n)
{
    auto d = qint64(std::sqrt(static_cast<long double>(n)));
    while (d > 0 && Wide(d) * d > n)
        --d;
    while (Wide(d + 1) * (d + 1) <= n)
        ++d;
    return d;
}

int clampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

} // namespace

GdiCanvas::GdiCanvas(QImage &image, const QPalette &palette)
    : m_image(&image), m_bounds(image.size()), m_palette(palette)
{
    // A null image (a control sized to nothing) has nothing to draw on.
    if (image.isNull())
        return;
    m_ownPainter.begin(&image);
    m_ownPainter.setRenderHint(QPainter::Antialiasing, false);
    m_ownPainter.setCompositionMode(QPainter::CompositionMode_Source);
    m_painter = &m_ownPainter;
}

GdiCanvas::GdiCanvas(QPainter &painter, QSize bounds, const QPalette &palette)
    : m_bounds(bounds), m_palette(palette), m_painter(&painter)
{
}

GdiCanvas::GdiCanvas(QImage &image) : GdiCanvas(image, QApplication::palette()) {}

void GdiCanvas::Restore(const State &state)
{
    Pen = state.Pen;
    Brush = state.Brush;
}

QRgb GdiCanvas::rgb(TColor color) const
{
    return TColorToQColor(color, m_palette).rgb();
}

// Doubled coordinates keep the test "pixel centre inside the ellipse" in
// integers, so a shape is exactly symmetric about its centre.
GdiCanvas::Span GdiCanvas::ellipseSpan(int left, int top, int right, int bottom, int y)
{
    const qint64 w = qint64(right) - left;
    const qint64 h = qint64(bottom) - top;
    if (w <= 0 || h <= 0 || w > maxExtent || h > maxExtent || y < top || y >= bottom)
        return {};
    const qint64 dy = 2 * qint64(y) + 1 - (qint64(top) + bottom);
    const Wide rem = Wide(w) * w * (Wide(h) * h - Wide(dy) * dy);
    if (rem < 0)
        return {};
    const qint64 d = isqrt(qint64(rem / (Wide(h) * h)));
    const qint64 cx = qint64(left) + right;
    // 2x + 1 must lie within [cx - d, cx + d].
    const qint64 begin = floorDiv2(cx - d);
    const qint64 last = floorDiv2(cx + d - 1);
    return {clampToInt(begin), clampToInt(last + 1)};
}

GdiCanvas::Span GdiCanvas::roundRectSpan(int left, int top, int right, int bottom,
                                         int ellipseWidth, int ellipseHeight, int y)
{
    if (right <= left || bottom <= top || y < top || y >= bottom)
        return {};
    // The sides are measured in 64 bits: a shape may span more than an int.
    const int ew = int(std::clamp<qint64>(ellipseWidth, 0, qint64(right) - left));
    const int eh = int(std::clamp<qint64>(ellipseHeight, 0, qint64(bottom) - top));
    if (ew == 0 || eh == 0)
        return {left, right};
    const qint64 doubledY = 2 * qint64(y) + 1;
    if (doubledY < 2 * qint64(top) + eh) {
        return {ellipseSpan(left, top, left + ew, top + eh, y).begin,
                ellipseSpan(right - ew, top, right, top + eh, y).end};
    }
    if (doubledY > 2 * qint64(bottom) - eh) {
        return {ellipseSpan(left, bottom - eh, left + ew, bottom, y).begin,
                ellipseSpan(right - ew, bottom - eh, right, bottom, y).end};
    }
    return {left, right};
}

// On an image each span is filled at once; through another painter the
// spans of one colour are gathered into an outline, filled once the shape is
// complete, so that no seams show between the rows.
void GdiCanvas::fillSpan(int y, int begin, int end, const QColor &color, QRegion &outline)
{
    begin = std::max(begin, 0);
    end = std::min(end, m_bounds.width());
    if (begin >= end || !m_painter || !m_painter->isActive())
        return;
    if (m_image)
        m_painter->fillRect(QRect(begin, y, end - begin, 1), color);
    else
        outline += QRect(begin, y, end - begin, 1);
}

void GdiCanvas::fillOutline(const QRegion &outline, const QColor &color)
{
    if (outline.isEmpty())
        return;
    QPainterPath path;
    path.addRegion(outline);
    m_painter->fillPath(path.simplified(), color);
}

// Fills each row's span with the brush; with a pen, a pixel of the shape
// whose upper, lower, left or right neighbour lies outside it is outline.
template<typename SpanOf>
void GdiCanvas::drawShape(int top, int bottom, SpanOf spanOf)
{
    const QColor brush = TColorToQColor(Brush.Color, m_palette);
    const QColor pen = TColorToQColor(Pen.Color, m_palette);
    const int first = std::max(top, 0);
    const int last = std::min(bottom, m_bounds.height());
    // Rows do not overlap: all outline pixels first, then the inner fill,
    // covers the same pixels as row by row.
    QRegion penPixels;
    QRegion brushPixels;
    for (int y = first; y < last; ++y) {
        const Span row = spanOf(y);
        if (row.isEmpty())
            continue;
        if (Pen.Style == psClear) {
            fillSpan(y, row.begin, row.end, brush, brushPixels);
            continue;
        }
        const Span above = spanOf(y - 1);
        const Span below = spanOf(y + 1);
        fillSpan(y, row.begin, row.end, pen, penPixels);
        if (above.isEmpty() || below.isEmpty())
            continue;
        const int begin = std::max({row.begin + 1, above.begin, below.begin});
        const int end = std::min({row.end - 1, above.end, below.end});
        fillSpan(y, begin, end, brush, brushPixels);
    }
    if (!m_image) {
        fillOutline(penPixels, pen);
        fillOutline(brushPixels, brush);
    }
}

void GdiCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    drawShape(top, bottom, [=](int y) {
        return (y >= top && y < bottom) ? Span{left, right} : Span{};
    });
}

void GdiCanvas::RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                          int ellipseHeight)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    drawShape(top, bottom, [=](int y) {
        return roundRectSpan(left, top, right, bottom, ellipseWidth, ellipseHeight, y);
    });
}

void GdiCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    drawShape(top, bottom, [=](int y) { return ellipseSpan(left, top, right, bottom, y); });
}
