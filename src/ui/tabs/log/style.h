#pragma once
// Colours and design metrics of the LOG tab (points of the design canvas).
#include "ui/widgets/paint.h"

namespace rigpanel::ui::tabs::log {

inline constexpr Color32 LOG_FORM_MESSAGE = rgb(200, 100, 100);
inline constexpr Color32 LOG_SEPARATOR = rgb(80, 80, 80);

}  // namespace rigpanel::ui::tabs::log
