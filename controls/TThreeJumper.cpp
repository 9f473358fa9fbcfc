/*
 * Keeps the three-pin jumper's cap position and paints it. The writers ignore repeated values, and
 * the state writer also refuses jsOpen while opening is not allowed. A change repaints the jumper
 * and reports the new state to accessibility. Click cycles the positions through the writer, and
 * DrawPicture scales base, cap and pins to the size it is given.
 */
#include "TThreeJumper.h"

#include <algorithm>

#include "GdiCanvas.h"

TThreeJumper::TThreeJumper(QWidget *parent) : TJumperBase(parent, 43, 18) {}

TThreeJumper::~TThreeJumper() = default;

void TThreeJumper::setJumperState(TJumperState state)
{
    // Writing the current state again returns early, so no repaint or accessibility notice
    // follows.
    if (state == FJumperState || (state == jsOpen && !FAllowOpen))
        return;
    FJumperState = state;
    update();
    NotifyAccessibleState();
}

void TThreeJumper::setAllowOpen(bool allow)
{
    if (allow == FAllowOpen)
        return;
    FAllowOpen = allow;
    // FAllowOpen is already false here, so the move to jsLeft passes the writer's check and
    // repaints and notifies.
    if (!FAllowOpen && FJumperState == jsOpen)
        setJumperState(jsLeft);
    update();
}

void TThreeJumper::Click()
{
    switch (FJumperState) {
    case jsOpen:
        setJumperState(jsLeft);
        break;
    case jsLeft:
        setJumperState(jsRight);
        break;
    case jsRight:
        // With opening off, the cycle wraps from jsRight straight to jsLeft.
        setJumperState(FAllowOpen ? jsOpen : jsLeft);
        break;
    }
    // The base's Click runs after the state change, so OnClick handlers read the new position.
    TJumperBase::Click();
}

void TThreeJumper::DrawPicture(GdiCanvas &canvas, int W, int H) const
{
    // Pin spacing a, pin radius r and the cap's reach g from the centre.
    const int a = Round((W - 2) / 4.5);
    const int x1 = a + 1;
    const int r = std::min(a / 3, Round((H - 2) / 4.0));
    const int cy = H / 2;
    const int cx = W / 2;
    // At 43 x 18: a = Round(41 / 4.5) = 9, x1 = 10, r = min(3, 4) = 3, cx = 21 and g = 13. The
    // left cap spans x 0 to 27 over the pins at 10 and 21, and the right cap spans 15 to 43 over
    // the pins at 21 and 33.
    const int g = cx - x1 + 2;

    canvas.Pen.Color = OutlineColor(BaseColor());
    canvas.Brush.Color = BaseColor();
    canvas.RoundRect(1, 1, W - 1, H - 1, H / 2, H / 2);

    // The cap keeps its black outline whatever the border style.
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = JumperColor();
    // jsOpen draws no cap, leaving the base and pins only.
    if (FJumperState == jsLeft)
        canvas.Rectangle(0, 0, cx + g / 2, H);
    else if (FJumperState == jsRight)
        canvas.Rectangle(cx - g / 2, 0, W, H);

    // The pins show on top of the cap.
    canvas.Pen.Style = psClear;
    canvas.Brush.Color = PinColor();
    canvas.Ellipse(x1 - r, cy - r, x1 + r, cy + r);
    canvas.Ellipse(cx - r, cy - r, cx + r, cy + r);
    canvas.Ellipse(W - x1 - r, cy - r, W - x1 + r, cy + r);
}
