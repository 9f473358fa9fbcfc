#pragma once

#include <QList>
#include <QObject>

class QMenu;
class QPoint;
class TMenuItem;

// A context menu: ordered items that open at the pointer over a control
// naming this menu as its PopupMenu.
class TPopupMenu : public QObject
{
    Q_OBJECT

public:
    explicit TPopupMenu(QObject *owner);

    int count() const;
    TMenuItem *item(int index) const;
    QList<TMenuItem *> items() const;
    void add(TMenuItem *item);

    // Opens the menu with its top-left corner at a screen point.
    void Popup(const QPoint &screenPoint);
    // The menu as shown; null while the menu has no items.
    QMenu *menu() const;

private:
    // Holds the items as a menu item holds its children; never shown itself.
    TMenuItem *m_root;
};
