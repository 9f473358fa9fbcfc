/*
 * Makes a QAction into a menu item. The caption "-" means a separator, and the item is checkable
 * only while it is checked. Each trigger goes through click() to the OnClick handler. Children
 * live in a QMenu that ensureMenu creates on the first insert; the item sets it as its menu and
 * deletes it when destroyed. Child lists are rebuilt from that menu's actions, keeping only
 * TMenuItems.
 */
#include "TMenuItem.h"

#include <QMenu>

#include "TApplication.h"

TMenuItem::TMenuItem(QObject *owner)
    : QAction(owner)
{
    connect(this, &QAction::triggered, this, [this] {
        // Qt unchecks a checked action before it reports the trigger; the
        // check mark belongs to the click handler, so undo that.
        if (isCheckable())
            QAction::setChecked(true);
        click();
    });
}

QString TMenuItem::caption() const
{
    return isSeparator() ? QStringLiteral("-") : text();
}

void TMenuItem::setCaption(const QString &caption)
{
    // The caption "-" sets the separator flag and clears the text, so caption() gives "-" back.
    // Any other caption clears the flag again.
    const bool separator = caption == QLatin1String("-");
    setSeparator(separator);
    setText(separator ? QString() : caption);
}

QString TMenuItem::shortCutText() const
{
    return shortcut().toString(QKeySequence::PortableText);
}

void TMenuItem::setShortCutText(const QString &keys)
{
    setShortcut(QKeySequence(keys, QKeySequence::PortableText));
}

void TMenuItem::setChecked(bool checked)
{
    if (checked) {
        // Checkable comes first because QAction ignores setChecked on an action that is not
        // checkable. When unchecking, the order is reversed.
        setCheckable(true);
        QAction::setChecked(true);
    } else {
        QAction::setChecked(false);
        setCheckable(false);
    }
}

TMenuItem::~TMenuItem()
{
    delete m_menu;
}

QMenu *TMenuItem::ensureMenu()
{
    if (!m_menu) {
        m_menu = new QMenu;
        m_menu->setTitle(text());
        // Keeps the drop-down title in step with the item's text. The connection lasts only as
        // long as m_menu.
        connect(this, &QAction::changed, m_menu, [this] { m_menu->setTitle(text()); });
        setMenu(m_menu);
    }
    return m_menu;
}

int TMenuItem::count() const
{
    return items().size();
}

TMenuItem *TMenuItem::item(int index) const
{
    return items().value(index);
}

QList<TMenuItem *> TMenuItem::items() const
{
    QList<TMenuItem *> result;
    if (m_menu) {
        for (QAction *a : m_menu->actions())
            if (auto *mi = qobject_cast<TMenuItem *>(a))
                result << mi;
    }
    return result;
}

TMenuItem *TMenuItem::findItem(const QString &Caption) const
{
    for (TMenuItem *child : items())
        if (child->caption() == Caption)
            return child;
    return nullptr;
}

int TMenuItem::indexOf(const TMenuItem *child) const
{
    return items().indexOf(const_cast<TMenuItem *>(child));
}

void TMenuItem::insert(int index, TMenuItem *child)
{
    QMenu *menu = ensureMenu();
    const QList<TMenuItem *> current = items();
    QAction *before = (index >= 0 && index < current.size()) ? current.at(index) : nullptr;
    menu->insertAction(before, child);
}

void TMenuItem::add(TMenuItem *child)
{
    insert(count(), child);
}

void TMenuItem::click()
{
    if (m_onClick) {
        // The handler is copied, so a handler that replaces OnClick while it runs does not destroy
        // the function being called.
        TNotifyEvent handler = m_onClick;
        guarded(this, [&] { handler(this); });
    }
}
