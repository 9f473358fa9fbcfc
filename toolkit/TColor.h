#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

// Colours as 0x00BBGGRR values; a set top bit marks a system colour whose low
// byte is the system colour index.
using TColor = quint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clWindow = 0x80000005;

constexpr bool isSystemColor(TColor c) { return (c & 0x80000000u) != 0; }

// Plain colours map byte for byte; system colours come from the palette
// (clBtnFace is the palette's button colour).
QColor TColorToQColor(TColor color, const QPalette &palette);
QColor TColorToQColor(TColor color);

// The 0x00BBGGRR value of a QColor.
constexpr TColor rgbToTColor(int r, int g, int b)
{
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
