/*
 * Forwards item calls to a hidden root TMenuItem owned by this object. The root's lazily created
 * QMenu is the menu shown, so Popup does nothing until the first item creates it.
 */
#include "TPopupMenu.h"

#include <QMenu>

#include "TMenuItem.h"

TPopupMenu::TPopupMenu(QObject *owner)
    : QObject(owner)
    , m_root(new TMenuItem(this))
{
}

int TPopupMenu::count() const
{
    return m_root->count();
}

TMenuItem *TPopupMenu::item(int index) const
{
    return m_root->item(index);
}

QList<TMenuItem *> TPopupMenu::items() const
{
    return m_root->items();
}

void TPopupMenu::add(TMenuItem *item)
{
    m_root->add(item);
}

QMenu *TPopupMenu::menu() const
{
    return m_root->menu();
}

void TPopupMenu::Popup(const QPoint &screenPoint)
{
    if (QMenu *shown = menu())
        shown->popup(screenPoint);
}
