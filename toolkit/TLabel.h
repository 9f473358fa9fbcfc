#pragma once

#include <QLabel>

// A text label that sizes itself to its caption, as designed labels do: a
// left-justified label keeps its left edge, a right-justified one its right
// edge, so captions stay lined up with what they name whatever the font.
class TLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    void setRightJustify(bool on);

protected:
    void changeEvent(QEvent *event) override;

private:
    void adjustBounds();

    bool m_autoSize = true;
};
