#pragma once

#include "TJumperBase.h"

// A three-pin jumper block: a grey base with three yellow pins and a dark
// red cap on the first and middle pins, on the middle and last pins, or on
// none. A click steps the cap to its next position.
class TThreeJumper : public TJumperBase
{
    Q_OBJECT
    Q_PROPERTY(JumperTypes::TJumperState JumperState READ JumperState WRITE setJumperState)
    Q_PROPERTY(bool AllowOpen READ AllowOpen WRITE setAllowOpen)

public:
    explicit TThreeJumper(QWidget *parent = nullptr);
    ~TThreeJumper() override;

    TJumperState JumperState() const { return FJumperState; }
    // jsOpen is refused while AllowOpen is False.
    void setJumperState(TJumperState state);
    bool AllowOpen() const { return FAllowOpen; }
    // Switching it off moves an open cap to jsLeft.
    void setAllowOpen(bool allow);

    // Steps jsOpen, jsLeft, jsRight and round again (jsOpen skipped while
    // AllowOpen is False), then raises OnClick.
    void Click() override;

protected:
    void DrawPicture(GdiCanvas &canvas, int W, int H) const override;

private:
    TJumperState FJumperState = jsOpen;
    bool FAllowOpen = true;
};
