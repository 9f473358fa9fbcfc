#pragma once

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
