#include "TComboBox.h"

#include <QAccessible>
#include <QLineEdit>

#include "TApplication.h"
#include "TComboBoxAccessible.h"

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Typed text never becomes a new item.
    setInsertPolicy(QComboBox::NoInsert);
    setCurrentIndex(-1);
    // activated and textEdited come from the user only; currentIndexChanged
    // would also fire for code that sets the index.
    connect(this, &QComboBox::activated, this, &TComboBox::raiseChange);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::raiseChange);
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
    setCurrentIndex(-1);
    setEditText(text);
}

int TComboBox::ItemIndex() const
{
    const int index = currentIndex();
    if (index >= 0 && isEditable() && currentText() != itemText(index))
        return -1;
    return index;
}

void TComboBox::setItemIndex(int index)
{
    if (index < -1 || index >= count())
        index = -1;
    setCurrentIndex(index);
    if (index < 0)
        setEditText(QString());
}

void TComboBox::raiseChange()
{
    if (m_onChange) {
        TNotifyEvent handler = m_onChange;
        guarded(this, [&] { handler(this); });
    }
}
