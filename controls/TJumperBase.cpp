#include "TJumperBase.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstring>

#include "Exceptions.h"
#include "GdiCanvas.h"
#include "TApplication.h"
#include "TJumperAccessible.h"
#include "TRadioPanel.h"

TJumperBase::TJumperBase(QWidget *parent, int width, int height) : QWidget(parent)
{
    // Every paint covers the whole control with the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(width, height);
    // Screen readers learn the label and the state through our own interface.
    static const bool accessible =
        (QAccessible::installFactory(&TJumperAccessible::Factory), true);
    Q_UNUSED(accessible);
}

void TJumperBase::NotifyAccessibleState()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent description(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent state(this, changed);
    QAccessible::updateAccessibility(&state);
}

TJumperBase::~TJumperBase() = default;

void TJumperBase::setBaseColor(TColor color)
{
    if (color == FBaseColor)
        return;
    FBaseColor = color;
    update();
}

void TJumperBase::setPinColor(TColor color)
{
    if (color == FPinColor)
        return;
    FPinColor = color;
    update();
}

void TJumperBase::setJumperColor(TColor color)
{
    if (color == FJumperColor)
        return;
    FJumperColor = color;
    update();
}

void TJumperBase::setBorderStyle(TBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    update();
}

static bool isUpright(TOrientationType orientation)
{
    return orientation == otUp || orientation == otDown;
}

void TJumperBase::setOrientation(TOrientationType orientation)
{
    if (orientation == FOrientation)
        return;
    // A turn back across the pairs before the paint cancels the swap the
    // first turn asked for: the size must end in the shape of the
    // orientation, not in the shape of the one before.
    if (isUpright(orientation) != isUpright(FOrientation))
        FSwapPending = !FSwapPending;
    FOrientation = orientation;
    update();
}

void TJumperBase::Click()
{
    if (FOnClick)
        FOnClick(this);
}

int TJumperBase::Round(double value)
{
    // Halves go to the even neighbour in the default rounding mode.
    return int(std::nearbyint(value));
}

TRadioPanel *TJumperBase::ParentRadioPanel() const
{
    QWidget *parent = parentWidget();
    if (!parent
        || QLatin1String(parent->metaObject()->className())
                   .compare(QLatin1String("TRadioPanel"), Qt::CaseInsensitive)
               != 0)
        return nullptr;
    return qobject_cast<TRadioPanel *>(parent);
}

TColor TJumperBase::OutlineColor(TColor fill) const
{
    return FBorderStyle == bsSingle ? clBlack : fill;
}

void TJumperBase::paintEvent(QPaintEvent *)
{
    // The jumper is drawn lying (pins in a row from left to right) and then
    // turned to its orientation, so the quarter turns swap the sides.
    const bool upright = isUpright(FOrientation);
    const int W = upright ? width() : height();
    const int H = upright ? height() : width();
    if (FWorkBitmap.size() != QSize(W, H))
        FWorkBitmap = (W > 0 && H > 0) ? QImage(W, H, QImage::Format_RGB32) : QImage();

    {
        GdiCanvas canvas(FWorkBitmap, palette());
        DrawWork(canvas, W, H);
    }

    TurnPicture(FWorkBitmap, FRotatedBitmap, FOrientation);

    // A control loaded in its on-screen shape must keep it: only turns
    // made after the first paint swap the size.
    if (FSwapPending) {
        FSwapPending = false;
        if (FPaintedOnce) {
            const QSize old = size();
            resize(old.height(), old.width());
        }
    }

    // After a swap the picture does not fit; the paint that the new
    // size brings replaces it.
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), FRotatedBitmap,
                      QRect(0, 0, width(), height()).intersected(FRotatedBitmap.rect()));

    FPaintedOnce = true;
}

void TJumperBase::DrawWork(GdiCanvas &canvas, int W, int H) const
{
    // The pen and brush go back as they were, whatever the drawing leaves.
    const GdiCanvas::State saved = canvas.Save();
    // The panel's colour shows around the jumper.
    const TRadioPanel *panel = ParentRadioPanel();
    const TColor background = panel ? panel->Color() : clBtnFace;
    canvas.Pen.Color = background;
    canvas.Brush.Color = background;
    canvas.Rectangle(0, 0, W, H);
    canvas.Pen.Style = psSolid;
    DrawPicture(canvas, W, H);
    canvas.Restore(saved);
}

void TJumperBase::PaintPicture(QPainter &painter, int Factor) const
{
    const bool upright = isUpright(FOrientation);
    const int W = (upright ? width() : height()) * Factor;
    const int H = (upright ? height() : width()) * Factor;
    if (W <= 0 || H <= 0)
        return;
    // The quarter and half turns of TurnPicture, as exact transforms of the
    // basic position: pixel (x, y) lands where TurnPicture carries it.
    QTransform turn;
    switch (FOrientation) {
    case otUp:
        break;
    case otDown:
        turn = QTransform(-1, 0, 0, -1, W, H);
        break;
    case otLeft:
        turn = QTransform(0, -1, 1, 0, 0, W);
        break;
    case otRight:
        turn = QTransform(0, 1, -1, 0, H, 0);
        break;
    }
    painter.save();
    painter.setTransform(turn, true);
    GdiCanvas canvas(painter, QSize(W, H), palette());
    DrawWork(canvas, W, H);
    painter.restore();
}

void TJumperBase::TurnPicture(const QImage &work, QImage &rotated,
                              TOrientationType orientation)
{
    if (work.isNull()) {
        rotated = QImage();
        return;
    }
    const QImage source = work.format() == QImage::Format_RGB32
                              ? work
                              : work.convertToFormat(QImage::Format_RGB32);
    const int W = source.width();
    const int H = source.height();
    const QSize size = isUpright(orientation) ? QSize(W, H) : QSize(H, W);
    if (rotated.size() != size || rotated.format() != QImage::Format_RGB32)
        rotated = QImage(size, QImage::Format_RGB32);

    uchar *bits = rotated.bits();
    const qsizetype stride = rotated.bytesPerLine();
    const auto target = [&](int x, int y) {
        return reinterpret_cast<QRgb *>(bits + y * stride) + x;
    };
    for (int y = 0; y < H; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        switch (orientation) {
        case otUp:
            std::memcpy(target(0, y), row, size_t(W) * sizeof(QRgb));
            break;
        case otDown:
            for (int x = 0; x < W; ++x)
                *target(W - 1 - x, H - 1 - y) = row[x];
            break;
        case otLeft:
            for (int x = 0; x < W; ++x)
                *target(y, W - 1 - x) = row[x];
            break;
        case otRight:
            for (int x = 0; x < W; ++x)
                *target(H - 1 - y, x) = row[x];
            break;
        }
    }
}

void TJumperBase::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_leftPressed = true;
    event->accept();
}

void TJumperBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool click = m_leftPressed && rect().contains(event->position().toPoint());
    m_leftPressed = false;
    event->accept();
    if (click)
        guarded(this, [this] { Click(); });
}
