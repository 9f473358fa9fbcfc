#pragma once

#include <functional>

class QObject;

// An event is a handler that a component calls only when one is assigned.
// Events are values: they can be copied from one component to another and
// handed back later, which a Qt signal connection cannot do.
using TNotifyEvent = std::function<void(QObject *Sender)>;
