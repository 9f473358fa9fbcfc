#pragma once

#include <QComboBox>
#include <QStringList>

#include "Events.h"

// A drop-down list with an editable text field whose change event is raised
// only by the user: choosing an item or editing the text. Setting the index
// from code raises nothing, so handlers that set one another's controls
// never trigger each other.
class TComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)
    Q_PROPERTY(QString Text READ currentText WRITE setEditText)
    Q_PROPERTY(TNotifyEvent OnChange READ OnChange WRITE setOnChange)

public:
    explicit TComboBox(QWidget *parent = nullptr);

    QStringList Items() const;
    void setItems(const QStringList &items);

    // The selected item: the one the text field shows, or -1 when the text
    // spells no item.
    int ItemIndex() const;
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
