#pragma once

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include "TColor.h"

enum TPenStyle { psSolid, psClear };

// Outlines are always one pixel wide, drawn inside the shape's bounds.
struct TPen
{
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
};

struct TBrush
{
    TColor Color = clWhite;
};

// GDI-style drawing on a 32-bit image. Every shape covers the pixels of its
// bounds (left, top)–(right, bottom) with the right column and bottom row
// excluded: it is filled with the brush colour and, unless the pen is clear,
// outlined one pixel wide inside those bounds in the pen colour. Ellipses and
// rounded corners are rasterised here, pixel by pixel, so that a shape covers
// the same pixels on every platform and Qt version: a pixel belongs to a
// shape when its centre lies inside it. The image stays painted on while the
// canvas lives.
//
// The same drawing can go through any painter (a printer, a PDF): then each
// shape becomes filled outlines of exactly the pixels it would cover in an
// image of the given size, one pixel per painter unit, so that the pixel
// geometry stays crisp at any scale and nothing is rasterised.
class GdiCanvas
{
public:
    struct State
    {
        TPen Pen;
        TBrush Brush;
    };

    // System colours are resolved through palette.
    explicit GdiCanvas(QImage &image, const QPalette &palette);
    explicit GdiCanvas(QImage &image);
    GdiCanvas(QPainter &painter, QSize bounds, const QPalette &palette);

    TPen Pen;
    TBrush Brush;

    State Save() const { return {Pen, Brush}; }
    void Restore(const State &state);

    void Rectangle(int left, int top, int right, int bottom);
    // ellipseWidth and ellipseHeight size the ellipse that rounds each corner.
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                   int ellipseHeight);
    void Ellipse(int left, int top, int right, int bottom);

    // The colour the palette gives a TColor, as drawn into the image.
    QRgb rgb(TColor color) const;

    // The horizontal extent [begin, end) of a shape on one pixel row.
    struct Span
    {
        int begin = 0;
        int end = 0;
        bool isEmpty() const { return end <= begin; }
    };
    static Span ellipseSpan(int left, int top, int right, int bottom, int y);
    static Span roundRectSpan(int left, int top, int right, int bottom, int ellipseWidth,
                              int ellipseHeight, int y);

private:
    template<typename SpanOf>
    void drawShape(int top, int bottom, SpanOf spanOf);
    void fillSpan(int y, int begin, int end, const QColor &color, QRegion &outline);
    void fillOutline(const QRegion &outline, const QColor &color);

    QImage *m_image = nullptr;
    QSize m_bounds;
    QPalette m_palette;
    QPainter m_ownPainter;
    QPainter *m_painter = nullptr;
};
