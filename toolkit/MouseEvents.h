#pragma once

#include <QMetaType>

#include <functional>

class QMouseEvent;
class QObject;

// The mouse events a control publishes beside its click: which button, the
// keys and buttons held, and the pointer's position in the control.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40, // the press is the second of a double click
};
using TShiftState = unsigned;

using TMouseEvent =
    std::function<void(QObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject *Sender, TShiftState Shift, int X, int Y)>;
Q_DECLARE_METATYPE(TMouseEvent)
Q_DECLARE_METATYPE(TMouseMoveEvent)

// The button that pressed or released; false for the buttons a control has
// no events for (back, forward and the like).
bool mouseButtonOf(const QMouseEvent *event, TMouseButton &button);
// The modifier keys and the buttons held during the event.
TShiftState shiftStateOf(const QMouseEvent *event);
