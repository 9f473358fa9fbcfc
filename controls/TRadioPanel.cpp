#include "TRadioPanel.h"

#include <QApplication>
#include <QPainter>

#include "TApplication.h"
#include "TTwoJumper.h"

TRadioPanel::TRadioPanel(QWidget *parent) : QWidget(parent)
{
    setAnchors(this, akLeft | akTop);
    m_finalAnchors = akLeft | akTop;
    InPopup = false;
    m_radioEnabled = false;
    resize(194, 100);
    m_memoHeight = 58;
    // Hidden until a popup adopts it, even when its window is shown.
    setVisible(false);
    connect(qApp, &QApplication::focusChanged, this, &TRadioPanel::focusChanged);
}

TRadioPanel::~TRadioPanel()
{
    // QWidget's destructor moves the focus off a child that still has it,
    // after this part of the object is gone: the notice must not reach it.
    disconnect(qApp, &QApplication::focusChanged, this, &TRadioPanel::focusChanged);
}

void TRadioPanel::setFinalAnchors(TAnchors anchors)
{
    if (InPopup)
        setAnchors(this, anchors);
    m_finalAnchors = anchors;
}

void TRadioPanel::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TRadioPanel::SelectJumper(TTwoJumper *Jumper)
{
    bool changed = false;
    for (QObject *child : children()) {
        // Matched by name: subclasses under other names and three-pin
        // jumpers do not take part.
        if (QLatin1String(child->metaObject()->className())
                .compare(QLatin1String("TTwoJumper"), Qt::CaseInsensitive)
            != 0)
            continue;
        auto *jumper = qobject_cast<TTwoJumper *>(child);
        if (!jumper)
            continue;
        if (jumper == Jumper) {
            if (!jumper->Closed())
                changed = true;
            jumper->setClosed(true);
        } else {
            if (jumper->Closed())
                changed = true;
            jumper->setClosed(false);
        }
    }
    if (changed && m_onRadioChange)
        m_onRadioChange(Jumper);
}

void TRadioPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), TColorToQColor(m_color, palette()));
}

void TRadioPanel::focusChanged(QWidget *old, QWidget *now)
{
    const auto inside = [this](const QWidget *widget) {
        return widget && (widget == this || isAncestorOf(widget));
    };
    if (inside(now) && !inside(old) && m_onEnter)
        guarded(this, [this] { m_onEnter(this); });
}
