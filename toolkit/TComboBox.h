#pragma once

#include <QComboBox>
#include <QStringList>

#include "Events.h"

// A drop-down list whose change event is raised only by the user: choosing
// an item from the list, or from the keyboard (the arrow keys, or the first
// letters of an item). It always shows one of its items, or nothing before
// the first choice; typed text is never kept. Setting the index from code
// raises nothing, so handlers that set one another's controls never
// trigger each other.
class TComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)
    Q_PROPERTY(QString Text READ currentText WRITE setCurrentText)
    Q_PROPERTY(TNotifyEvent OnChange READ OnChange WRITE setOnChange)

public:
    explicit TComboBox(QWidget *parent = nullptr);

    QStringList Items() const;
    void setItems(const QStringList &items);

    // The selected item, the one shown; -1 when none is.
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index);

    // Height of each item in the drop-down list, in pixels.
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

    const TNotifyEvent &OnChange() const { return m_onChange; }
    void setOnChange(TNotifyEvent handler) { m_onChange = std::move(handler); }

private:
    void raiseChange();

    TNotifyEvent m_onChange;
    int m_itemHeight = 13;
};
