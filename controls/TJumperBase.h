#pragma once

#include <QImage>
#include <QWidget>

#include "Events.h"
#include "JumperTypes.h"
#include "TColor.h"

class GdiCanvas;
class TRadioPanel;

// What the two- and three-pin jumper drawings have in common: the colour,
// border and orientation settings, the off-screen picture turned to the
// orientation, the size swap that follows a quarter turn, and the click.
// Subclasses draw only the base, cap and pins of the picture in its basic
// position.
class TJumperBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TColor BaseColor READ BaseColor WRITE setBaseColor)
    Q_PROPERTY(TColor PinColor READ PinColor WRITE setPinColor)
    Q_PROPERTY(TColor JumperColor READ JumperColor WRITE setJumperColor)
    Q_PROPERTY(JumperTypes::TOrientationType Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(JumperTypes::TBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(TNotifyEvent OnClick READ OnClick WRITE setOnClick)

public:
    // Also reachable through the class (TTwoJumper::otLeft), the way
    // generated form code names the values of a control's enum property.
    // Members rather than "using enum": clang 14 takes that for a second
    // declaration of the namespace's own.
    static constexpr TOrientationType otUp = JumperTypes::otUp, otDown = JumperTypes::otDown,
                                      otLeft = JumperTypes::otLeft,
                                      otRight = JumperTypes::otRight;
    static constexpr TBorderStyle bsNone = JumperTypes::bsNone, bsSingle = JumperTypes::bsSingle;
    static constexpr TJumperState jsOpen = JumperTypes::jsOpen, jsLeft = JumperTypes::jsLeft,
                                  jsRight = JumperTypes::jsRight;

    ~TJumperBase() override;

    TColor BaseColor() const { return FBaseColor; }
    void setBaseColor(TColor color);
    TColor PinColor() const { return FPinColor; }
    void setPinColor(TColor color);
    TColor JumperColor() const { return FJumperColor; }
    void setJumperColor(TColor color);
    TOrientationType Orientation() const { return FOrientation; }
    // Never resizes the control: a change between the upright and the
    // lying pairs makes the next paint after the first swap the size; a
    // change back before that paint takes the swap back.
    void setOrientation(TOrientationType orientation);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void setBorderStyle(TBorderStyle style);

    // Raised after a click has changed the jumper; Sender is the jumper.
    const TNotifyEvent &OnClick() const { return FOnClick; }
    void setOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }

    // What a left-button click does; here it raises OnClick.
    virtual void Click();

    // Tells screen readers that the state in words has changed; the
    // subclasses call it whenever the cap moves.
    void NotifyAccessibleState();

    // Draws the picture in its present state, as the paint would for a
    // control Factor times this one's size: the shapes are worked out again
    // in whole pixels of that size, turned to the orientation, with the
    // top-left corner at the painter's origin and one pixel per painter unit.
    // Vector devices (a printer, a PDF) get crisp outlines, not a bitmap.
    void PaintPicture(QPainter &painter, int Factor) const;
    // The size PaintPicture covers, in painter units.
    QSize PictureSize(int Factor) const { return size() * Factor; }

    // Carries every pixel of the picture in its basic position into rotated,
    // turned to the orientation.
    static void TurnPicture(const QImage &work, QImage &rotated,
                            TOrientationType orientation);

    QImage FRotatedBitmap;
    QImage FWorkBitmap;
    bool FSwapPending = false;
    bool FPaintedOnce = false;

protected:
    TJumperBase(QWidget *parent, int width, int height);

    // Draws base, cap and pins of the lying jumper on the work picture, W
    // by H, whose background is already drawn.
    virtual void DrawPicture(GdiCanvas &canvas, int W, int H) const = 0;

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // The outline of base and cap: black, or the fill itself (no visible
    // outline) when BorderStyle is bsNone.
    TColor OutlineColor(TColor fill) const;
    // The parent, when its class name says it is an option panel.
    TRadioPanel *ParentRadioPanel() const;
    // Nearest integer, halves to the even neighbour.
    static int Round(double value);

    TOrientationType FOrientation = otUp;

private:
    // The whole picture of the lying jumper, W by H: the panel's colour
    // around it, then DrawPicture; leaves the canvas's pen and brush as it
    // found them.
    void DrawWork(GdiCanvas &canvas, int W, int H) const;

    TColor FBaseColor = clGray;
    TColor FJumperColor = clMaroon;
    TColor FPinColor = clYellow;
    TBorderStyle FBorderStyle = bsSingle;
    TNotifyEvent FOnClick;
    bool m_leftPressed = false;
};
