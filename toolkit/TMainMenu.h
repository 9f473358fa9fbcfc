#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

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

private:
    QPointer<QMenuBar> m_bar;
};
