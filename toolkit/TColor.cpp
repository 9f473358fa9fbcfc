/*
 * Converts 0x00BBGGRR TColor values to QColor: system colours take a palette role chosen by their
 * low-byte index, plain colours split into bytes.
 */
#include "TColor.h"

#include <QApplication>

namespace {

QPalette::ColorRole roleForSystemIndex(int index)
{
    // Indexes not listed, such as 2 or 19, fall back to the window colour.
    switch (index) {
    case 1: return QPalette::Window;          // desktop
    case 5: return QPalette::Base;            // window background
    case 6: return QPalette::Shadow;          // window frame
    case 7: return QPalette::WindowText;      // menu text
    case 8: return QPalette::WindowText;      // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;         // button face
    case 16: return QPalette::Dark;           // button shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;          // button highlight
    case 21: return QPalette::Shadow;         // 3D dark shadow
    case 22: return QPalette::Midlight;       // 3D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}

} // namespace

QColor TColorToQColor(TColor color, const QPalette &palette)
{
    // Always the Active colour group, whatever the widget's state; clBtnFace 0x8000000F gives
    // index 15, the Button role.
    if (isSystemColor(color))
        return palette.color(QPalette::Active, roleForSystemIndex(int(color & 0xFF)));
    // Example: clMaroon 0x000080 gives red 0x80, green 0, blue 0.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QColor TColorToQColor(TColor color)
{
    return TColorToQColor(color, QApplication::palette());
}
