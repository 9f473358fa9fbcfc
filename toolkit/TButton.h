#pragma once

#include <QPushButton>

#include "Events.h"

class QShortcut;

// A push button with a click event, and the default (Enter) and cancel (Esc)
// roles of a plain window, which Qt otherwise gives only to dialogs. While a
// button has the keyboard focus, Enter presses that button rather than the
// window's default one.
class TButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool Default READ isDefaultButton WRITE setDefaultButton)
    Q_PROPERTY(bool Cancel READ isCancel WRITE setCancel)

public:
    explicit TButton(QWidget *parent = nullptr);

    const TNotifyEvent &onClick() const { return m_onClick; }
    void setOnClick(TNotifyEvent handler) { m_onClick = std::move(handler); }

    bool isDefaultButton() const { return m_enter != nullptr; }
    void setDefaultButton(bool on);
    bool isCancel() const { return m_escape != nullptr; }
    void setCancel(bool on);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TNotifyEvent m_onClick;
    QShortcut *m_enter = nullptr;
    QShortcut *m_return = nullptr;
    QShortcut *m_escape = nullptr;
};
