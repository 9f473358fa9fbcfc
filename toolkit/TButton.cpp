/*
 * Gives a push button a guarded click handler and default and cancel roles through window-wide
 * Enter, Return and Esc shortcuts. A focused button claims Enter's shortcut override and clicks
 * itself, so the window's default button never takes Enter from it.
 */
#include "TButton.h"

#include <QKeyEvent>
#include <QShortcut>

#include "TApplication.h"

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_onClick) {
            TNotifyEvent handler = m_onClick; // the handler may replace itself
            // An exception the handler throws goes to the application's error report, not into
            // Qt's signal dispatch.
            guarded(this, [&] { handler(this); });
        }
    });
}

namespace {

bool isEnter(const QKeyEvent *event)
{
    // Keypad Enter carries KeypadModifier, so that one is masked off; Shift+Enter or Ctrl+Return
    // is not Enter here.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

bool TButton::event(QEvent *event)
{
    // Keep Enter from the window's default-button shortcut: the focused
    // button takes it itself.
    if (event->type() == QEvent::ShortcutOverride && isEnter(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QPushButton::event(event);
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::setDefaultButton(bool on)
{
    // A second "on" would otherwise add a second pair of shortcuts; the early return keeps one
    // pair.
    if (on == isDefaultButton())
        return;
    if (on) {
        m_enter = new QShortcut(QKeySequence(Qt::Key_Enter), this);
        m_return = new QShortcut(QKeySequence(Qt::Key_Return), this);
        for (QShortcut *s : {m_enter, m_return}) {
            // Enter anywhere in the button's window activates it, not only while the button has
            // the focus.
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
