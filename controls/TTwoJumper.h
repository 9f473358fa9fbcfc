#pragma once

#include "TJumperBase.h"

// A two-pin jumper block: a grey base with two yellow pins, open, or closed
// under a dark red cap that covers the whole block. A click toggles it.
class TTwoJumper : public TJumperBase
{
    Q_OBJECT
    Q_PROPERTY(bool Closed READ Closed WRITE setClosed)

public:
    explicit TTwoJumper(QWidget *parent = nullptr);
    ~TTwoJumper() override;

    bool Closed() const { return FClosed; }
    void setClosed(bool closed);

    // Toggles, then applies the parent option panel's radio rule when it is
    // enabled, then raises OnClick.
    void Click() override;

protected:
    void DrawPicture(GdiCanvas &canvas, int W, int H) const override;

private:
    bool FClosed = false;
};
