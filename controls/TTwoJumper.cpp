#include "TTwoJumper.h"

#include <algorithm>

#include "GdiCanvas.h"
#include "TRadioPanel.h"

TTwoJumper::TTwoJumper(QWidget *parent) : TJumperBase(parent, 34, 18) {}

TTwoJumper::~TTwoJumper() = default;

void TTwoJumper::setClosed(bool closed)
{
    if (closed == FClosed)
        return;
    FClosed = closed;
    update();
    NotifyAccessibleState();
}

void TTwoJumper::Click()
{
    // Stored directly: the writer would skip the repaint a click always makes.
    FClosed = !FClosed;
    update();
    NotifyAccessibleState();
    if (TRadioPanel *panel = ParentRadioPanel(); panel && panel->RadioEnabled())
        panel->SelectJumper(this);
    TJumperBase::Click();
}

void TTwoJumper::DrawPicture(GdiCanvas &canvas, int W, int H) const
{
    // Body: the cap covers the whole picture; the open base leaves a
    // one-pixel band of background around it.
    if (FClosed) {
        canvas.Pen.Color = OutlineColor(JumperColor());
        canvas.Brush.Color = JumperColor();
        canvas.Rectangle(0, 0, W, H);
    } else {
        canvas.Pen.Color = OutlineColor(BaseColor());
        canvas.Brush.Color = BaseColor();
        canvas.RoundRect(1, 1, W - 1, H - 1, H / 2, H / 2);
    }

    // The pins show on top of base or cap.
    canvas.Pen.Style = psClear;
    canvas.Brush.Color = PinColor();
    const int a = Round(W / 3.5);
    const int x1 = a + 1;
    const int r = std::min(a / 3, Round(H / 4.0));
    const int cy = H / 2;
    canvas.Ellipse(x1 - r, cy - r, x1 + r, cy + r);
    canvas.Ellipse(W - x1 - r, cy - r, W - x1 + r, cy + r);
}
