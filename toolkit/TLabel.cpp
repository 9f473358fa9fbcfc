/*
 * A plain-text, top-aligned label that, while AutoSize is on, resizes itself to its caption after
 * each caption, alignment or font change, keeping its right edge when right-justified and its left
 * edge otherwise.
 */
#include "TLabel.h"

#include <QEvent>
#include <QFontMetrics>

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    // Captions come from window definitions and names: never markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    adjustBounds();
}

void TLabel::setAutoSize(bool on)
{
    if (m_autoSize == on)
        return;
    m_autoSize = on;
    adjustBounds();
}

TAlignment TLabel::Justification() const
{
    if (alignment() & Qt::AlignRight)
        return taRightJustify;
    // Right wins over centre when both bits are set; neither gives left.
    return (alignment() & Qt::AlignHCenter) ? taCenter : taLeftJustify;
}

void TLabel::setJustification(TAlignment value)
{
    const Qt::Alignment horizontal = value == taRightJustify ? Qt::AlignRight
                                     : value == taCenter     ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
    adjustBounds();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustBounds();
}

void TLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    const QFontMetrics metrics(font());
    // QLabel treats "&" as a mnemonic only when it has a buddy; otherwise it
    // draws the "&", so the size must count it too.
    const QSize text = metrics.size(buddy() ? Qt::TextShowMnemonic : 0, this->text());
    // Never lower than one font line; the width adds the margin on both sides.
    const QSize size(text.width() + 2 * margin(), qMax(text.height(), metrics.height()));
    const QRect old = geometry();
    // Example: old left 10 and width 50 give right 59; a new width of 30 puts left at 59+1-30=30,
    // so the right edge stays at 59.
    const int left = (alignment() & Qt::AlignRight) ? old.right() + 1 - size.width() : old.left();
    setGeometry(left, old.top(), size.width(), size.height());
}
