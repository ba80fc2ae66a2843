#pragma once
// Colours and design metrics (points) of the tab bar.
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

inline constexpr float TAB_WIDTH = 129.0f;
inline constexpr float TAB_HEIGHT = 38.0f;
inline constexpr float TAB_GAP = 5.0f;
inline constexpr float TAB_TEXT_SIZE = 16.0f;
inline constexpr float TAB_OUTLINE_WIDTH = 2.0f;  // the selected tab's

inline constexpr Color32 TAB_TEXT = HIGHLIGHT;
inline constexpr Color32 TAB_OUTLINE = HIGHLIGHT;
inline constexpr Color32 TAB_FILL_SELECTED = rgb(50, 50, 55);
inline constexpr Color32 TAB_FILL = rgb(35, 35, 38);

}  // namespace rigpanel::ui
