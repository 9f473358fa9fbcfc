#include "TSetupSheet.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "FileWriter.h"
#include "TJumperBase.h"

namespace {

// Sizes in points.
constexpr qreal HeadingSize = 15;
constexpr qreal DateSize = 9;
constexpr qreal HeaderSize = 8;
constexpr qreal TitleSize = 9;
constexpr qreal TextSize = 8;
constexpr qreal LabelSize = 7.5;
constexpr qreal BadgeSize = 7;
constexpr qreal BadgeDiameter = 11;
constexpr qreal Gap = 8;
constexpr qreal CellPadding = 4;
constexpr qreal JumperGap = 10;
constexpr qreal NumberColumn = 20;
constexpr qreal TitleColumn = 88;
constexpr qreal ValueColumn = 78;
constexpr qreal PdfResolution = 1200;
constexpr qreal MarginPoints = 36;
constexpr qreal MinPhotographShare = 0.85;

const QColor Ink(Qt::black);
const QColor Rule(150, 150, 150);
const QColor HeaderFill(225, 225, 225);
const QColor ValueInk(128, 0, 0);

// The toolkit's heading face; the program maps it onto a family the
// desktop has.
QFont sheetFont(qreal points, qreal unit, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    // Pixel sizes in device units: metrics then do not depend on the screen.
    font.setPixelSize(std::max(1, int(std::lround(points * unit))));
    font.setBold(bold);
    // No ligatures: "off" must read as o, f, f when the text is searched
    // or copied from the PDF.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Breaks text into lines no wider than width; an empty text is one empty
// line, so that empty description lines keep their space.
QStringList wrapped(const QString &text, const QFont &font, qreal width)
{
    if (text.isEmpty())
        return {QString()};
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

qreal lineHeight(const QFont &font)
{
    return QFontMetricsF(font).lineSpacing();
}

void drawLines(QPainter &painter, const QFont &font, const QStringList &lines, QPointF topLeft)
{
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    qreal y = topLeft.y() + metrics.ascent();
    for (const QString &line : lines) {
        painter.drawText(QPointF(topLeft.x(), y), line);
        y += metrics.lineSpacing();
    }
}

} // namespace

struct TSetupSheet::Layout
{
    qreal unit = 1;          // device units per point
    qreal scale = 1;         // below 1 when the page is too small for the sheet
    QSizeF page;             // the paint rectangle, device units
    QPointF paperOrigin;     // its corner from the paper's corner
    QFont headingFont, dateFont, headerFont, titleFont, valueFont, labelFont, textFont, badgeFont;
    qreal headingBaseline = 0;
    QString date;
    QPointF dateBaseline;    // right of the heading, or under it on narrow paper
    qreal ruleY = 0;
    QRectF photo;
    qreal tableTop = 0;
    qreal headerHeight = 0;
    // Left edges of the columns, and the table's right edge.
    qreal number = 0, title = 0, setting = 0, jumper = 0, description = 0, right = 0;
    struct Row
    {
        qreal top = 0;
        qreal height = 0;
        QStringList title, value, text;
        QList<QRectF> drawings;            // device units
        QList<QList<QRectF>> labels;       // per drawing, device units
    };
    QStringList caption;
    qreal captionTop = 0;
    QList<Row> rows;
    qreal footerTop = 0;
    QStringList footer;
    qreal contentHeight = 0;
};

TSetupSheet::Layout TSetupSheet::Arrange(const QPageLayout &pageLayout, int resolution) const
{
    // A sheet a little too tall for the paper gives up some of the
    // photograph's width before the whole page is scaled down.
    Layout l = Arrange(pageLayout, resolution, 1);
    if (l.contentHeight > l.page.height() && l.photo.height() > 0) {
        const qreal share = 1 - (l.contentHeight - l.page.height()) / l.photo.height();
        if (share >= MinPhotographShare)
            l = Arrange(pageLayout, resolution, share);
    }
    return l;
}

TSetupSheet::Layout TSetupSheet::Arrange(const QPageLayout &pageLayout, int resolution,
                                         qreal photoShare) const
{
    Layout l;
    const qreal u = resolution / 72.0;
    const qreal pad = CellPadding * u;
    l.unit = u;
    const QRectF paint = pageLayout.paintRect(QPageLayout::Point);
    l.page = paint.size() * u;
    l.paperOrigin = paint.topLeft() * u;
    l.headingFont = sheetFont(HeadingSize, u, true);
    l.dateFont = sheetFont(DateSize, u);
    l.headerFont = sheetFont(HeaderSize, u, true);
    l.titleFont = sheetFont(TitleSize, u, true);
    l.valueFont = sheetFont(TitleSize, u, true);
    l.labelFont = sheetFont(LabelSize, u);
    l.textFont = sheetFont(TextSize, u);
    l.badgeFont = sheetFont(BadgeSize, u, true);
    const qreal width = l.page.width();

    // Heading and date, and a rule under them.
    l.headingBaseline = QFontMetricsF(l.headingFont).ascent();
    l.date = QLocale().toString(Date, QLocale::LongFormat);
    const qreal dateWidth = QFontMetricsF(l.dateFont).horizontalAdvance(l.date);
    const qreal headingWidth = QFontMetricsF(l.headingFont).horizontalAdvance(Heading);
    l.ruleY = lineHeight(l.headingFont) + 2 * u;
    if (headingWidth + Gap * u + dateWidth <= width) {
        l.dateBaseline = QPointF(width - dateWidth, l.headingBaseline);
    } else {
        l.dateBaseline = QPointF(0, l.ruleY + QFontMetricsF(l.dateFont).ascent());
        l.ruleY += lineHeight(l.dateFont);
    }
    qreal y = l.ruleY + Gap / 2 * u;

    // The photograph across the full width, or the share of it given,
    // centred.
    const QSizeF photoSize = PhotographBounds.isEmpty() ? QSizeF(Photograph.size())
                                                        : QSizeF(PhotographBounds.size());
    const qreal photoWidth = width * photoShare;
    const qreal photoHeight =
        photoSize.isEmpty() ? 0 : photoWidth * photoSize.height() / photoSize.width();
    l.photo = QRectF((width - photoWidth) / 2, y, photoWidth, photoHeight);
    y += photoHeight;
    if (!PhotographCaption.isEmpty()) {
        l.captionTop = y + Gap / 4 * u;
        l.caption = wrapped(PhotographCaption, l.textFont, width);
        y = l.captionTop + l.caption.size() * lineHeight(l.textFont);
    }
    y += Gap * u;

    // Columns: the jumper column is as wide as its widest cell. A cell holds
    // the drawings with their labels around them, as on the panel, each
    // control pixel JumperFactor pixels of the sheet's drawing resolution.
    const qreal pixel = u * 72.0 / JumperPixelsPerInch;
    const qreal controlPixel = pixel * JumperFactor;
    qreal jumperWidth = 0;
    const QFontMetricsF labelMetrics(l.labelFont);
    for (const Option &option : Options) {
        qreal cell = 0;
        for (qsizetype j = 0; j < option.Jumpers.size(); ++j)
            cell += (j ? JumperGap * u : 0)
                    + ArrangeCell(option, j, controlPixel, labelMetrics).cell.width();
        jumperWidth = std::max(jumperWidth, cell);
    }
    l.number = 0;
    l.title = NumberColumn * u;
    l.setting = l.title + TitleColumn * u;
    l.jumper = l.setting + ValueColumn * u;
    l.description = l.jumper + jumperWidth + 2 * pad;
    l.right = width;
    const qreal textWidth = std::max(l.right - l.description - 2 * pad, 10 * u);

    // The table: a header band, then one row per option.
    l.tableTop = y;
    l.headerHeight = lineHeight(l.headerFont) + 2 * pad;
    y += l.headerHeight;
    for (const Option &option : Options) {
        Layout::Row row;
        row.top = y;
        row.title = wrapped(option.Title, l.titleFont, TitleColumn * u - 2 * pad);
        row.value = wrapped(option.Value, l.valueFont, ValueColumn * u - 2 * pad);
        for (const QString &line : option.Lines)
            row.text += wrapped(line, l.textFont, textWidth);
        qreal x = l.jumper + pad;
        const qreal cellTop = y + pad;
        qreal cellsBottom = cellTop;
        for (qsizetype j = 0; j < option.Jumpers.size(); ++j) {
            const Cell cell = ArrangeCell(option, j, controlPixel, labelMetrics);
            // Where the control's top-left corner falls.
            const QPointF origin = QPointF(x, cellTop) - cell.cell.topLeft();
            row.drawings << cell.drawing.translated(origin);
            QList<QRectF> labels;
            for (const QRectF &label : cell.labels)
                labels << label.translated(origin);
            row.labels << labels;
            cellsBottom = std::max(cellsBottom, cellTop + cell.cell.height());
            x += cell.cell.width() + JumperGap * u;
        }
        const qreal heights[] = {
            (row.title.size() + row.value.size()) * lineHeight(l.titleFont),
            row.text.size() * lineHeight(l.textFont),
            cellsBottom - cellTop,
            BadgeDiameter * u,
        };
        row.height = *std::max_element(std::begin(heights), std::end(heights)) + 2 * pad;
        y += row.height;
        l.rows << row;
    }

    // The footer sits at the foot of the page, or right under the table on
    // a page too small for the sheet, which is then scaled down to fit.
    QString footer = QStringLiteral("Questions? Call %1 technical support %2.")
                         .arg(CompanyName, SupportPhrase);
    if (SupportPhrase.isEmpty())
        footer = CompanyName;
    l.footer = wrapped(footer, l.textFont, width);
    const qreal footerHeight = l.footer.size() * lineHeight(l.textFont) + Gap / 2 * u;
    l.contentHeight = y + Gap * u + footerHeight;
    if (l.contentHeight > l.page.height()) {
        l.scale = l.page.height() / l.contentHeight;
        l.footerTop = y + Gap * u;
    } else {
        l.footerTop = l.page.height() - footerHeight;
        // On the full-size page the drawings' pixels fall on whole pixels of
        // a rendering at JumperPixelsPerInch.
        const auto snap = [&](qreal v, qreal origin) {
            return std::round((origin + v) / pixel) * pixel - origin;
        };
        for (Layout::Row &row : l.rows)
            for (QRectF &drawing : row.drawings)
                drawing.moveTopLeft(QPointF(snap(drawing.left(), l.paperOrigin.x()),
                                            snap(drawing.top(), l.paperOrigin.y())));
    }
    return l;
}

void TSetupSheet::Paint(QPainter &painter, const QPageLayout &pageLayout, int resolution) const
{
    const Layout l = Arrange(pageLayout, resolution);
    const qreal u = l.unit;
    const qreal width = l.page.width();
    painter.save();
    if (l.scale < 1) {
        painter.translate(width * (1 - l.scale) / 2, 0);
        painter.scale(l.scale, l.scale);
    }

    painter.setPen(Ink);
    painter.setFont(l.headingFont);
    painter.drawText(QPointF(0, l.headingBaseline), Heading);
    painter.setFont(l.dateFont);
    painter.drawText(l.dateBaseline, l.date);
    painter.setPen(QPen(Rule, 0.75 * u));
    painter.drawLine(QPointF(0, l.ruleY), QPointF(width, l.ruleY));

    if (!Photograph.isNull() && !l.photo.isEmpty())
        painter.drawImage(l.photo, Photograph);
    painter.setPen(Ink);
    drawLines(painter, l.textFont, l.caption, QPointF(0, l.captionTop));
    DrawMarks(painter, l);
    DrawTable(painter, l);

    painter.setPen(QPen(Rule, 0.75 * u));
    painter.drawLine(QPointF(0, l.footerTop), QPointF(width, l.footerTop));
    painter.setPen(Ink);
    drawLines(painter, l.textFont, l.footer, QPointF(0, l.footerTop + Gap / 2 * u));
    painter.restore();
}

namespace {

// A black disc with a white number: the same mark on the photograph and in
// the table, so the eye finds the row of a circle.
void drawBadge(QPainter &painter, const QRectF &disc, int number, const QFont &font, qreal unit)
{
    painter.setPen(QPen(Qt::white, 0.8 * unit));
    painter.setBrush(Ink);
    painter.drawEllipse(disc);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(disc, Qt::AlignCenter, QString::number(number));
    painter.setBrush(Qt::NoBrush);
}

} // namespace

void TSetupSheet::DrawMarks(QPainter &painter, const Layout &l) const
{
    if (l.photo.isEmpty() || PhotographBounds.isEmpty())
        return;
    const qreal u = l.unit;
    const qreal sx = l.photo.width() / PhotographBounds.width();
    const qreal sy = l.photo.height() / PhotographBounds.height();
    QList<QRectF> rings;
    for (const Mark &mark : Marks) {
        const QRect &b = mark.Bounds;
        rings << QRectF(l.photo.left() + (b.left() - PhotographBounds.left()) * sx,
                        l.photo.top() + (b.top() - PhotographBounds.top()) * sy,
                        b.width() * sx, b.height() * sy);
    }

    painter.setBrush(Qt::NoBrush);
    for (const QRectF &ring : rings) {
        // A white halo keeps the black ring visible on any part of the card.
        painter.setPen(QPen(Qt::white, 2.6 * u));
        painter.drawEllipse(ring);
        painter.setPen(QPen(Ink, 1.2 * u));
        painter.drawEllipse(ring);
    }

    // Each number goes next to its ring, on the first side where it covers
    // neither a ring nor a number placed before it.
    const qreal d = BadgeDiameter * u;
    const qreal space = 1.5 * u;
    QList<QRectF> taken = rings;
    for (qsizetype i = 0; i < Marks.size(); ++i) {
        const QRectF &ring = rings.at(i);
        const QPointF c = ring.center();
        const qreal above = ring.top() - d / 2 - space;
        const qreal below = ring.bottom() + d / 2 + space;
        const qreal right = ring.right() + d / 2 + space;
        const qreal left = ring.left() - d / 2 - space;
        const QPointF centres[] = {{c.x(), above}, {right, c.y()}, {c.x(), below},
                                   {left, c.y()},  {right, above}, {left, above},
                                   {right, below}, {left, below}};
        QRectF chosen;
        for (const QPointF &centre : centres) {
            const QRectF disc(centre.x() - d / 2, centre.y() - d / 2, d, d);
            if (!l.photo.contains(disc))
                continue;
            if (std::none_of(taken.begin(), taken.end(),
                             [&](const QRectF &r) { return r.intersects(disc); })) {
                chosen = disc;
                break;
            }
        }
        if (chosen.isNull())
            chosen = QRectF(centres[0].x() - d / 2, centres[0].y() - d / 2, d, d);
        taken << chosen;
        drawBadge(painter, chosen, Marks.at(i).Number, l.badgeFont, u);
    }
}

void TSetupSheet::DrawTable(QPainter &painter, const Layout &l) const
{
    const qreal u = l.unit;
    const qreal pad = CellPadding * u;
    const qreal pixel = u * 72.0 / JumperPixelsPerInch;

    painter.fillRect(QRectF(0, l.tableTop, l.right, l.headerHeight), HeaderFill);
    painter.setPen(Ink);
    const qreal headerTop = l.tableTop + pad;
    drawLines(painter, l.headerFont, {QStringLiteral("No.")}, {l.number + pad / 2, headerTop});
    drawLines(painter, l.headerFont, {QStringLiteral("Option")}, {l.title + pad, headerTop});
    drawLines(painter, l.headerFont, {QStringLiteral("Setting")}, {l.setting + pad, headerTop});
    drawLines(painter, l.headerFont, {QStringLiteral("Jumper")}, {l.jumper + pad, headerTop});
    drawLines(painter, l.headerFont, {QStringLiteral("Description")},
              {l.description + pad, headerTop});

    const qreal d = BadgeDiameter * u;
    for (qsizetype i = 0; i < Options.size() && i < l.rows.size(); ++i) {
        const Option &option = Options.at(i);
        const Layout::Row &row = l.rows.at(i);
        drawBadge(painter, QRectF(l.number + pad / 2, row.top + pad, d, d), option.Number,
                  l.badgeFont, u);
        painter.setPen(Ink);
        drawLines(painter, l.titleFont, row.title, {l.title + pad, row.top + pad});
        painter.setPen(ValueInk);
        drawLines(painter, l.valueFont, row.value, {l.setting + pad, row.top + pad});
        painter.setPen(Ink);
        for (qsizetype j = 0; j < option.Jumpers.size() && j < row.drawings.size(); ++j) {
            painter.setFont(l.labelFont);
            const QList<PinLabel> labels = option.Labels.value(j);
            for (qsizetype k = 0; k < labels.size() && k < row.labels.at(j).size(); ++k)
                painter.drawText(row.labels.at(j).at(k),
                                 Qt::AlignCenter | Qt::TextDontClip, labels.at(k).Text);
            if (const TJumperBase *jumper = option.Jumpers.at(j)) {
                painter.save();
                painter.translate(row.drawings.at(j).topLeft());
                painter.scale(pixel, pixel);
                jumper->PaintPicture(painter, JumperFactor);
                painter.restore();
            }
        }
        drawLines(painter, l.textFont, row.text, {l.description + pad, row.top + pad});
        painter.setPen(QPen(Rule, 0.5 * u));
        const qreal bottom = row.top + row.height;
        painter.drawLine(QPointF(0, bottom), QPointF(l.right, bottom));
    }
}

bool TSetupSheet::WritePdf(QIODevice &device, const QPageLayout &layout) const
{
    QPdfWriter writer(&device);
    writer.setResolution(int(PdfResolution));
    writer.setPageLayout(layout);
    writer.setTitle(Heading);
    writer.setCreator(CompanyName);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    Paint(painter, writer.pageLayout(), writer.resolution());
    return painter.end();
}

bool TSetupSheet::SavePdf(const QString &fileName, const QPageLayout &layout,
                          QString &error) const
{
    // The page is made in memory first: the PDF writer does not report
    // failed writes, a plain write of the whole file does.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!WritePdf(pdf, layout)) {
        error = QStringLiteral("The page could not be drawn");
        return false;
    }
    return WriteFileSafely(fileName, pdf.data(), error);
}

TSetupSheet::Cell TSetupSheet::ArrangeCell(const Option &option, qsizetype jumper,
                                           qreal controlPixel, const QFontMetricsF &metrics)
{
    Cell cell;
    const QPointer<const TJumperBase> &control = option.Jumpers.value(jumper);
    const QRect bounds(QPoint(0, 0), control ? control->size() : QSize());
    cell.drawing = QRectF(QPointF(0, 0), QSizeF(bounds.size()) * controlPixel);
    cell.cell = cell.drawing;
    for (const PinLabel &label : option.Labels.value(jumper)) {
        const QRect &b = label.Bounds;
        QRectF r(QPointF(b.topLeft()) * controlPixel, QSizeF(b.size()) * controlPixel);
        // The sheet's labels are smaller than the panel's: each shrinks to
        // its text on the side away from its jumper, a pin's label about
        // its centre over the pin.
        const qreal text = std::min(r.width(), metrics.horizontalAdvance(label.Text));
        if (b.right() < bounds.left())
            r.setLeft(r.right() - text);
        else if (b.left() > bounds.right())
            r.setRight(r.left() + text);
        else
            r = QRectF(r.center().x() - text / 2, r.top(), text, r.height());
        cell.labels << r;
        cell.cell |= r;
    }
    return cell;
}

QList<TSetupSheet::Placement> TSetupSheet::JumperPlacements(const QPageLayout &layout) const
{
    const Layout l = Arrange(layout, int(PdfResolution));
    QTransform toPaper;
    toPaper.scale(1 / l.unit, 1 / l.unit);
    toPaper.translate(l.paperOrigin.x(), l.paperOrigin.y());
    if (l.scale < 1) {
        toPaper.translate(l.page.width() * (1 - l.scale) / 2, 0);
        toPaper.scale(l.scale, l.scale);
    }
    QList<Placement> placements;
    for (qsizetype i = 0; i < Options.size() && i < l.rows.size(); ++i)
        for (qsizetype j = 0; j < Options.at(i).Jumpers.size() && j < l.rows.at(i).drawings.size();
             ++j)
            placements << Placement{Options.at(i).Jumpers.at(j),
                                    toPaper.mapRect(l.rows.at(i).drawings.at(j))};
    return placements;
}

QPageLayout TSetupSheet::DefaultLayout(const QLocale &locale)
{
    // Where Letter is the paper in the shops; A4 everywhere else.
    static const QLocale::Territory letter[] = {
        QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,    QLocale::Chile,
        QLocale::Colombia,     QLocale::Venezuela,  QLocale::Philippines, QLocale::PuertoRico,
        QLocale::CostaRica,    QLocale::Guatemala,  QLocale::Panama,    QLocale::ElSalvador,
    };
    const bool isLetter = std::find(std::begin(letter), std::end(letter), locale.territory())
                              != std::end(letter)
                          || locale.measurementSystem() == QLocale::ImperialUSSystem;
    const QMarginsF margins(MarginPoints, MarginPoints, MarginPoints, MarginPoints);
    return QPageLayout(QPageSize(isLetter ? QPageSize::Letter : QPageSize::A4),
                       QPageLayout::Portrait, margins, QPageLayout::Point);
}
