#include "TComboBox.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAccessible>
#include <QPointer>

#include "TApplication.h"
#include "TComboBoxAccessible.h"

namespace {

// The drop-down list's items at the box's ItemHeight: draws as the
// platform's own delegate for the box does and takes its widths.
class ItemHeightDelegate : public QAbstractItemDelegate
{
public:
    ItemHeightDelegate(QAbstractItemDelegate *platform, const TComboBox *box)
        : QAbstractItemDelegate(const_cast<TComboBox *>(box)), m_platform(platform), m_box(box)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (m_platform)
            m_platform->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = m_platform ? m_platform->sizeHint(option, index) : QSize();
        if (m_box->ItemHeight() > 0)
            size.setHeight(m_box->ItemHeight());
        return size;
    }

private:
    QPointer<QAbstractItemDelegate> m_platform; // the box's own, which owns it
    const TComboBox *m_box;
};

} // namespace

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // activated comes from the user only, once for each choice from the list
    // and once for each change by a key; currentIndexChanged would also fire
    // for code that sets the index.
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, &TComboBox::raiseChange);
    setItemDelegate(new ItemHeightDelegate(itemDelegate(), this));
    static const bool accessible =
        (QAccessible::installFactory(&TComboBoxAccessible::Factory), true);
    Q_UNUSED(accessible);
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::setItems(const QStringList &items)
{
    const QString text = currentText();
    clear();
    addItems(items);
    // The shown item stays shown when the new list holds it.
    setCurrentIndex(text.isEmpty() ? -1 : findText(text, Qt::MatchFixedString));
}

void TComboBox::setItemHeight(int height)
{
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    // The open list lays its items out again at the new height.
    view()->doItemsLayout();
}

void TComboBox::setItemIndex(int index)
{
    setCurrentIndex(index < -1 || index >= count() ? -1 : index);
}

void TComboBox::raiseChange()
{
    if (m_onChange) {
        TNotifyEvent handler = m_onChange;
        guarded(this, [&] { handler(this); });
    }
}
