#pragma once
// Colours and design metrics (points) of the quick-memory bar.
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

inline constexpr float QUICK_BUTTON_GAP = 6.0f;
inline constexpr float QUICK_BUTTON_HEIGHT = 38.0f;
inline constexpr float QUICK_BUTTON_ROUNDING = 4.0f;
inline constexpr float QUICK_EMPTY_SIZE = 10.0f;
inline constexpr float QUICK_FREQUENCY_SIZE = 12.0f;
inline constexpr float QUICK_FREQUENCY_RISE = 6.0f;  // its centre above the button's centre
inline constexpr float QUICK_MODE_SIZE = 10.0f;
inline constexpr float QUICK_MODE_DROP = 8.0f;  // its centre below the button's centre

inline constexpr Color32 QUICK_FILL_INACTIVE = rgb(25, 25, 28);
inline constexpr Color32 QUICK_TEXT_DIM = rgb(100, 100, 100);  // "EMPTY", and every text of the inactive group
inline constexpr Color32 QUICK_FREQUENCY_TEXT = WHITE;

}  // namespace rigpanel::ui
