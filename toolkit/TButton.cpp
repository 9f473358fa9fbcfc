#include "TButton.h"

#include <QShortcut>

#include "TApplication.h"

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onClick) {
            TNotifyEvent handler = m_onClick; // the handler may replace itself
            guarded(this, [&] { handler(this); });
        }
    });
}

void TButton::setDefaultButton(bool on)
{
    if (on == isDefaultButton())
        return;
    if (on) {
        m_enter = new QShortcut(QKeySequence(Qt::Key_Enter), this);
        m_return = new QShortcut(QKeySequence(Qt::Key_Return), this);
        for (QShortcut *s : {m_enter, m_return}) {
            s->setContext(Qt::WindowShortcut);
            connect(s, &QShortcut::activated, this, &QPushButton::click);
        }
    } else {
        delete m_enter;
        delete m_return;
        m_enter = m_return = nullptr;
    }
    setDefault(on);
}

void TButton::setCancel(bool on)
{
    if (on == isCancel())
        return;
    if (on) {
        m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_escape->setContext(Qt::WindowShortcut);
        connect(m_escape, &QShortcut::activated, this, &QPushButton::click);
    } else {
        delete m_escape;
        m_escape = nullptr;
    }
}
