/*
 * Accessible interface made by Factory for TComboBox controls only; any other object gets nullptr.
 * It reports the accessible name, or else the current text, as the name and the current text as
 * the value. The list view is child 0 and, for an editable box, the edit field child 1; child,
 * indexOfChild, childAt and focusChild all keep that numbering. Both of its actions toggle the
 * popup.
 */
#include "TComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "TComboBox.h"

TComboBoxAccessible::TComboBoxAccessible(QComboBox *box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

QComboBox *TComboBoxAccessible::comboBox() const
{
    // The constructor takes only a QComboBox, so this cast holds.
    return static_cast<QComboBox *>(widget());
}

QAccessibleInterface *TComboBoxAccessible::Factory(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<TComboBox *>(object))
        return new TComboBoxAccessible(box);
    return nullptr;
}

QString TComboBoxAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        if (!comboBox()->accessibleName().isEmpty())
            return comboBox()->accessibleName();
        return comboBox()->currentText();
    case QAccessible::Value:
        return comboBox()->currentText();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State TComboBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = comboBox()->isEditable();
    s.expandable = true;
    // The list counts as expanded while its view is shown; collapsed is always the opposite.
    s.expanded = comboBox()->view() && comboBox()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
}

int TComboBoxAccessible::childCount() const
{
    // Example: a non-editable box has one child, the list view; an editable one has two.
    return comboBox()->isEditable() ? 2 : 1;
}

QAccessibleInterface *TComboBoxAccessible::child(int index) const
{
    if (index == 0)
        return QAccessible::queryAccessibleInterface(comboBox()->view());
    if (index == 1 && comboBox()->isEditable())
        return QAccessible::queryAccessibleInterface(comboBox()->lineEdit());
    return nullptr;
}

int TComboBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    if (child->object() == comboBox()->view())
        return 0;
    if (comboBox()->isEditable() && child->object() == comboBox()->lineEdit())
        return 1;
    return -1;
}

QAccessibleInterface *TComboBoxAccessible::childAt(int x, int y) const
{
    // x and y are screen coordinates, mapped into the edit field before the hit test; a point
    // anywhere else yields nullptr.
    if (comboBox()->isEditable()
        && comboBox()->lineEdit()->rect().contains(comboBox()->lineEdit()->mapFromGlobal(
            QPoint(x, y))))
        return child(1);
    return nullptr;
}

QAccessibleInterface *TComboBoxAccessible::focusChild() const
{
    // The edit field never has the focus itself (the combo box is its focus
    // proxy), yet it is where typing goes.
    return comboBox()->isEditable() ? child(1) : nullptr;
}

QStringList TComboBoxAccessible::actionNames() const
{
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void TComboBoxAccessible::doAction(const QString &actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction()) {
        // Focusing, among others.
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // A visible view means the popup is open, so either action closes it; otherwise it opens it.
    if (comboBox()->view() && comboBox()->view()->isVisible())
        comboBox()->hidePopup();
    else
        comboBox()->showPopup();
}
