#pragma once
// Colours and design metrics of the LOG tab (points of the design canvas).
#include "ui/widgets/paint.h"

namespace rigpanel::ui::tabs::log {

inline constexpr Color32 LOG_FORM_MESSAGE = rgb(200, 100, 100);
inline constexpr Color32 LOG_TITLE = rgb(220, 220, 220);
inline constexpr Color32 LOG_SEPARATOR = rgb(80, 80, 80);
inline constexpr Color32 LOG_ODD_LINE = rgb(35, 35, 38);
inline constexpr float LOG_HOVER_STROKE = 1.5f;

}  // namespace rigpanel::ui::tabs::log
