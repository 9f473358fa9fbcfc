/*
 * Translates a Qt mouse event into the toolkit's button and shift-state values for a control's
 * mouse handlers.
 */
#include "MouseEvents.h"

#include <QMouseEvent>

bool mouseButtonOf(const QMouseEvent *event, TMouseButton &button)
{
    switch (event->button()) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    // Back, forward and other extra buttons leave button unchanged and report false.
    default: return false;
    }
}

TShiftState shiftStateOf(const QMouseEvent *event)
{
    // Built from the modifier keys and the held buttons only; ssDouble is never set here.
    TShiftState shift = 0;
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (keys & Qt::ShiftModifier)
        shift |= ssShift;
    if (keys & Qt::AltModifier)
        shift |= ssAlt;
    if (keys & Qt::ControlModifier)
        shift |= ssCtrl;
    const Qt::MouseButtons held = event->buttons();
    if (held & Qt::LeftButton)
        shift |= ssLeft;
    if (held & Qt::RightButton)
        shift |= ssRight;
    if (held & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}
