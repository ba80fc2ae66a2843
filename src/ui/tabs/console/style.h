#pragma once
// Colours of the CONSOLE tab.
#include "ui/widgets/paint.h"

namespace rigpanel::ui::tabs::console {

// A line's colour, by the first tag found in the line.
inline constexpr Color32 CONSOLE_ERROR = rgb(255, 0, 0);
inline constexpr Color32 CONSOLE_WARN = rgb(255, 255, 0);
inline constexpr Color32 CONSOLE_DEBUG = rgb(100, 150, 255);
inline constexpr Color32 CONSOLE_TRACE = HIGHLIGHT;
inline constexpr Color32 CONSOLE_OTHER = WHITE;

}  // namespace rigpanel::ui::tabs::console
