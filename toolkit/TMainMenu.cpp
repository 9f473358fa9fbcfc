/*
 * Treats the menu bar, held by a guarded pointer, as an indexed list of its TMenuItem actions.
 * Every query rebuilds that list from the bar's actions and skips any other kind of action.
 * Insertion turns a list index into the action to insert before.
 */
#include "TMainMenu.h"

#include <QMenuBar>

#include "TMenuItem.h"

QMenuBar *TMainMenu::menuBar() const
{
    return m_bar.data();
}

TMainMenu::TMainMenu(QObject *owner, QMenuBar *bar)
    : QObject(owner), m_bar(bar)
{
}

QList<TMenuItem *> TMainMenu::items() const
{
    QList<TMenuItem *> result;
    if (m_bar) {
        for (QAction *a : m_bar->actions())
            if (auto *mi = qobject_cast<TMenuItem *>(a))
                result << mi;
    }
    return result;
}

QList<TMenuItem *> TMainMenu::itemsCaptioned(const QString &Caption) const
{
    QList<TMenuItem *> result;
    for (TMenuItem *item : items())
        if (item->caption() == Caption)
            result << item;
    return result;
}

int TMainMenu::count() const
{
    return items().size();
}

TMenuItem *TMainMenu::item(int index) const
{
    return items().value(index);
}

void TMainMenu::insert(int index, TMenuItem *item)
{
    if (!m_bar)
        return;
    const QList<TMenuItem *> current = items();
    // An index out of range, such as -1 or count(), gives a null before and so appends. With items
    // [A, B], index 1 inserts before B.
    QAction *before = (index >= 0 && index < current.size()) ? current.at(index) : nullptr;
    m_bar->insertAction(before, item);
}

void TMainMenu::add(TMenuItem *item)
{
    insert(count(), item);
}
