#pragma once

#include <QDate>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QFontMetricsF;
class QIODevice;
class QPainter;
class TJumperBase;

// The setup sheet: one printed page that goes with the user to the open
// computer. A heading, the card photograph with a numbered mark on every
// circle, a table with one row per option (number, title, the value chosen,
// the jumper drawings with their labels, the description) and a footer
// with the support phrase. Everything but the photograph is drawn as text
// and vector shapes, the jumpers by their own drawing code at four times
// their size, so the sheet stays sharp on any printer.
class TSetupSheet
{
public:
    // A circle on the photograph, in the coordinates of the picture panel.
    struct Mark
    {
        QRect Bounds;
        int Number = 0;
    };

    // A label beside a jumper drawing, such as a pin's name; its bounds are
    // in the jumper control's pixels, from the control's top-left corner.
    struct PinLabel
    {
        QString Text;
        QRect Bounds;
    };

    // One row of the table.
    struct Option
    {
        int Number = 0;
        QString Title;          // without accelerator ampersands
        QString Value;          // the item the drawings stand for
        QList<QPointer<const TJumperBase>> Jumpers;
        // One list per jumper: the labels printed around it on its panel,
        // placed as there.
        QList<QList<PinLabel>> Labels;
        QStringList Lines;      // the description
    };

    QString Heading;
    QDate Date;
    QImage Photograph;
    // The panel rectangle the photograph fills; marks are placed relative
    // to it, so a photograph of higher resolution keeps them in place.
    QRect PhotographBounds;
    // A line under the photograph.
    QString PhotographCaption;
    QList<Mark> Marks;
    QList<Option> Options;
    QString SupportPhrase;
    QString CompanyName;

    // The jumper drawings are worked out at this multiple of the controls'
    // size, and printed at this many of those pixels per inch.
    static constexpr int JumperFactor = 4;
    static constexpr int JumperPixelsPerInch = 240;

    // Draws the page. The painter's device has `resolution` units per inch
    // and its origin at the top-left corner of the layout's paint rectangle
    // (as on a printer or a PDF writer).
    void Paint(QPainter &painter, const QPageLayout &layout, int resolution) const;

    // Writes the one-page PDF, fonts embedded, onto an open device.
    bool WritePdf(QIODevice &device, const QPageLayout &layout) const;
    // Writes the PDF to fileName through WriteFileSafely, so a failed write
    // leaves no half-written file under that name. On failure returns false
    // and says why in error, as a fragment without a full stop.
    bool SavePdf(const QString &fileName, const QPageLayout &layout, QString &error) const;

    // Where each jumper drawing lands on the page, in points from the
    // paper's top-left corner: for checking the printed page.
    struct Placement
    {
        const TJumperBase *Jumper = nullptr;
        QRectF Points;
    };
    QList<Placement> JumperPlacements(const QPageLayout &layout) const;

    // The paper of the user's locale (Letter where that is the custom, A4
    // elsewhere) with the sheet's margins.
    static QPageLayout DefaultLayout(const QLocale &locale);

private:
    struct Layout;
    // A jumper's cell on the sheet, in device units from the control's
    // top-left corner: the drawing, its labels and the two together.
    struct Cell
    {
        QRectF drawing;
        QList<QRectF> labels;
        QRectF cell;
    };
    static Cell ArrangeCell(const Option &option, qsizetype jumper, qreal controlPixel,
                            const QFontMetricsF &metrics);
    Layout Arrange(const QPageLayout &layout, int resolution) const;
    Layout Arrange(const QPageLayout &layout, int resolution, qreal photoShare) const;
    void DrawMarks(QPainter &painter, const Layout &l) const;
    void DrawTable(QPainter &painter, const Layout &l) const;
};
