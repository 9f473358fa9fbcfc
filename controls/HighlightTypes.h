#pragma once

#include <iterator>

#include <QObject>

#include "TColor.h"

namespace HighlightTypes {
Q_NAMESPACE

// What a highlight circle marks; fixes its tint, its strengths and the main
// menu its entry goes into. One byte, as stored definitions hold it.
enum THighlightType : quint8 { htOptions = 0, htSettings = 1, htCalibration = 2 };
Q_ENUM_NS(THighlightType)

} // namespace HighlightTypes

using HighlightTypes::THighlightType;
using enum HighlightTypes::THighlightType;

// Everything a highlight type decides. A new type is one more enum value
// and one more row below; nothing else switches over the type.
struct THighlightTypeInfo
{
    THighlightType Type;
    TColor TintColor;
    // Tint strengths of the circle at rest, hot (touched by the mouse, or its
    // popup active) and glowing (both).
    float RestStrength;
    float HotStrength;
    float GlowStrength;
    // The type's top-level menu: its caption, and the stem of its component
    // name (Settings1, Settings2, ...).
    const char *MenuCaption;
    const char *MenuStem;
    // Left-to-right place of the type's menu among the types' menus, all of
    // which stand before "&Help".
    int MenuRank;
};

// One row per type, in the enum's order.
inline constexpr THighlightTypeInfo HighlightTypeTable[] = {
    {htOptions, clBlue, 0.25f, 0.5f, 1.0f, "&Options", "Options", 2},
    {htSettings, clYellow, 0.5f, 0.75f, 1.0f, "&Settings", "Settings", 0},
    {htCalibration, clRed, 0.5f, 0.75f, 1.0f, "&Calibration", "Calibration", 1},
};

constexpr bool highlightTableInEnumOrder()
{
    int i = 0;
    for (const THighlightTypeInfo &row : HighlightTypeTable)
        if (int(row.Type) != i++)
            return false;
    return true;
}
static_assert(highlightTableInEnumOrder(), "HighlightTypeTable is indexed by THighlightType");

// The row of a type. A value outside the enum, which no stored definition
// can hold, reads as the default type, htSettings.
constexpr const THighlightTypeInfo &highlightTypeInfo(THighlightType Type)
{
    return quint8(Type) < std::size(HighlightTypeTable) ? HighlightTypeTable[Type]
                                                         : HighlightTypeTable[htSettings];
}
