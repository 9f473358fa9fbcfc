#pragma once

#include <QLabel>

namespace TextAlignment {
Q_NAMESPACE
// Where a caption stands in its label.
enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)
} // namespace TextAlignment

using TextAlignment::TAlignment;
using enum TextAlignment::TAlignment;

// A text label that sizes itself to its caption, as designed labels do: a
// left-justified label keeps its left edge, a right-justified one its right
// edge, so captions stay lined up with what they name whatever the font.
class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(TextAlignment::TAlignment Alignment READ Justification WRITE setJustification)

public:
    explicit TLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // The caption's alignment (QLabel's own alignment() holds it).
    TAlignment Justification() const;
    void setJustification(TAlignment value);

protected:
    void changeEvent(QEvent *event) override;

private:
    void adjustBounds();

    bool m_autoSize = true;
};
