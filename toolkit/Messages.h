#pragma once

#include <QEvent>
#include <QtGlobal>

class QObject;

// Window messages that controls send one another synchronously, carried as
// a Qt event so that the receiver's event() dispatches them.
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_STARTTOUR = WM_USER + 162; // 1186, starts the guided tour

struct TMessage
{
    unsigned Msg = 0;
    quintptr WParam = 0;
    qintptr LParam = 0;
    qintptr Result = 0;
};

class TMessageEvent : public QEvent
{
public:
    explicit TMessageEvent(const TMessage &message)
        : QEvent(eventType()), message(message) {}
    static QEvent::Type eventType();

    TMessage message;
};

// Delivers the message to target at once and returns its result.
qintptr SendMessage(QObject *target, unsigned msg, quintptr wParam, qintptr lParam);
