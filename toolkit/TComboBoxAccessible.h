#pragma once

#include <QAccessibleWidget>

class QComboBox;

// Qt's own combo box interface on Linux reports the current item as the
// name and ignores the accessible name, leaving a name to a label's buddy
// relation. Combo boxes here have no label beside them, so this one tells
// the accessible name when one is set (the current item otherwise) and the
// current item as the value. Children (the drop-down list and the edit
// field), focus and the show-menu action follow Qt's own interface.
class TComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit TComboBoxAccessible(QComboBox *box);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    // Installed once by the first TComboBox made.
    static QAccessibleInterface *Factory(const QString &className, QObject *object);

private:
    QComboBox *comboBox() const;
};
