#pragma once

#include <QObject>

// The settings shared by the two- and three-pin jumper drawings.
namespace JumperTypes {
Q_NAMESPACE

// The four turns of a jumper drawing; the left and right turns swap the
// control's width and height.
enum TOrientationType : quint8 { otUp, otDown, otLeft, otRight };
Q_ENUM_NS(TOrientationType)

// Where a three-pin jumper's cap sits: on no pins, on the first and middle
// pins, or on the middle and last pins.
enum TJumperState : quint8 { jsOpen, jsLeft, jsRight };
Q_ENUM_NS(TJumperState)

enum TBorderStyle : quint8 { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)
} // namespace JumperTypes

using JumperTypes::TBorderStyle;
using JumperTypes::TJumperState;
using JumperTypes::TOrientationType;
using enum JumperTypes::TBorderStyle;
using enum JumperTypes::TJumperState;
using enum JumperTypes::TOrientationType;
