#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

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
    ~TPopupMenu() override;

    int count() const;
    TMenuItem *item(int index) const;
    QList<TMenuItem *> items() const;
    void add(TMenuItem *item);

    // Opens the menu with its top-left corner at a screen point.
    void Popup(const QPoint &screenPoint);
    // The menu as shown; null until it first opens.
    QMenu *menu() const { return m_menu; }

private:
    QList<QPointer<TMenuItem>> m_items;
    QMenu *m_menu = nullptr;
};
