#pragma once

#include <QMetaType>

#include <functional>

class QObject;

// An event is a handler that a component calls only when one is assigned.
// Events are values: they can be copied from one component to another and
// handed back later, which a Qt signal connection cannot do. Components
// publish their events as properties, so a stored definition binds a
// handler to any of them by the event's name.
using TNotifyEvent = std::function<void(QObject *Sender)>;
Q_DECLARE_METATYPE(TNotifyEvent)
