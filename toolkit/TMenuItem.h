#pragma once

#include <QAction>
#include <QList>

#include "Events.h"

class QMenu;

// A menu item: a caption, a check mark, a click event and child items. A
// top-level item of a main menu holds its children in a drop-down QMenu.
// The QObject parent is the item's owner component; objectName is its name.
class TMenuItem : public QAction
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(QString ShortCut READ shortCutText WRITE setShortCutText)
    Q_PROPERTY(TNotifyEvent OnClick READ onClick WRITE setOnClick)

public:
    explicit TMenuItem(QObject *owner);
    ~TMenuItem() override;

    // The caption "-" makes the item a separator line (which shows no
    // text: Qt would draw a separator's text as a section heading).
    QString caption() const;
    void setCaption(const QString &caption);

    // The key that chooses the item from anywhere in its window, written
    // the portable way ("Ctrl+P"); empty for none.
    QString shortCutText() const;
    void setShortCutText(const QString &keys);

    // The check mark. An item is checkable only while checked, so unchecked
    // items show no empty check box in styles that draw one.
    void setChecked(bool checked);

    const TNotifyEvent &onClick() const { return m_onClick; }
    void setOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }

    // Child items, in menu order.
    int count() const;
    TMenuItem *item(int index) const;
    QList<TMenuItem *> items() const;
    int indexOf(const TMenuItem *child) const;
    // The first child captioned exactly Caption, ampersands included.
    TMenuItem *findItem(const QString &Caption) const;
    void insert(int index, TMenuItem *child);
    void add(TMenuItem *child);

    // Raises the click event, as choosing the item does.
    void click();

private:
    QMenu *ensureMenu();

    TNotifyEvent m_onClick;
    QMenu *m_menu = nullptr;
};
