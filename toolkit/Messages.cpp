/*
 * Carries window messages as a Qt event delivered synchronously, returning the receiver's result.
 */
#include "Messages.h"

#include <QCoreApplication>

QEvent::Type TMessageEvent::eventType()
{
    // Registered on the first call only, so every message event shares this one type.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

qintptr SendMessage(QObject *target, unsigned msg, quintptr wParam, qintptr lParam)
{
    TMessageEvent event(TMessage{msg, wParam, lParam, 0});
    QCoreApplication::sendEvent(target, &event);
    return event.message.Result;
}
