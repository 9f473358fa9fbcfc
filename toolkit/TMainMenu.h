#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QMenuBar>
class TMenuItem;

// A main menu: the ordered top-level items of a window's menu bar.
class TMainMenu : public QObject
{
    Q_OBJECT

public:
    TMainMenu(QObject *owner, QMenuBar *bar);

    QMenuBar *menuBar() const;

    int count() const;
    TMenuItem *item(int index) const;
    QList<TMenuItem *> items() const;
    void insert(int index, TMenuItem *item);
    void add(TMenuItem *item);

    // The top-level items captioned exactly Caption ("&Settings", with its
    // ampersand), in menu-bar order; findItem gives the first of them.
    QList<TMenuItem *> itemsCaptioned(const QString &Caption) const;
    TMenuItem *findItem(const QString &Caption) const { return itemsCaptioned(Caption).value(0); }

private:
    QPointer<QMenuBar> m_bar;
};
