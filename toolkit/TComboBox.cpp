#include "TComboBox.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAccessible>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "TApplication.h"
#include "TComboBoxAccessible.h"

namespace {

// The text field of the combo box. The inline completion fills in the rest
// of a matching item only after the line edit has reported the keystroke,
// so an edit made by a key is reported once the key has been handled: the
// change handler then sees the text and index the user sees.
class ComboEdit : public QLineEdit
{
public:
    ComboEdit(QWidget *parent, std::function<void()> onEdited)
        : QLineEdit(parent), m_onEdited(std::move(onEdited))
    {
        connect(this, &QLineEdit::textEdited, this, [this] {
            if (m_inEvent)
                m_edited = true;
            else
                m_onEdited();
        });
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        handle([&] { QLineEdit::keyPressEvent(event); });
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        handle([&] { QLineEdit::inputMethodEvent(event); });
    }

private:
    template<typename Fn>
    void handle(Fn &&fn)
    {
        const bool outer = !m_inEvent;
        m_inEvent = true;
        const QPointer<ComboEdit> alive(this); // a handler may close and delete the window
        fn();
        if (!outer || !alive)
            return;
        m_inEvent = false;
        if (m_edited) {
            m_edited = false;
            m_onEdited();
        }
    }

    std::function<void()> m_onEdited;
    bool m_inEvent = false;
    bool m_edited = false;
};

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
    // activated and textEdited come from the user only; currentIndexChanged
    // would also fire for code that sets the index.
    setEditable(true);
    auto *edit = new ComboEdit(this, [this] { raiseChange(); });
    edit->setPalette(palette());
    setLineEdit(edit);
    // Typed text never becomes a new item.
    setInsertPolicy(QComboBox::NoInsert);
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
    setCurrentIndex(-1);
    setEditText(text);
}

void TComboBox::setItemHeight(int height)
{
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    // The open list lays its items out again at the new height.
    view()->doItemsLayout();
}

int TComboBox::ItemIndex() const
{
    const int index = currentIndex();
    if (!isEditable())
        return index;
    // Text typed into the field selects the item it spells, in any case, as
    // choosing that item would; other text selects none.
    const QString text = currentText();
    if (index >= 0 && text.compare(itemText(index), Qt::CaseInsensitive) == 0)
        return index;
    return text.isEmpty() ? -1 : findText(text, Qt::MatchFixedString);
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
