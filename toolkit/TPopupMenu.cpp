#include "TPopupMenu.h"

#include <QMenu>

#include "TMenuItem.h"

TPopupMenu::TPopupMenu(QObject *owner)
    : QObject(owner)
{
}

// The menu is a window of its own, with no parent to take it along.
TPopupMenu::~TPopupMenu()
{
    delete m_menu;
}

QList<TMenuItem *> TPopupMenu::items() const
{
    QList<TMenuItem *> result;
    for (const QPointer<TMenuItem> &item : m_items)
        if (item)
            result << item;
    return result;
}

int TPopupMenu::count() const
{
    return items().size();
}

TMenuItem *TPopupMenu::item(int index) const
{
    return items().value(index);
}

void TPopupMenu::add(TMenuItem *item)
{
    m_items << item;
    if (m_menu)
        m_menu->addAction(item);
}

void TPopupMenu::Popup(const QPoint &screenPoint)
{
    if (!m_menu) {
        m_menu = new QMenu;
        for (TMenuItem *item : items())
            m_menu->addAction(item);
    }
    m_menu->popup(screenPoint);
}
