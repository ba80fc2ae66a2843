#pragma once
// Colours and design metrics (points) of the VFO row, the tab bar and the quick-memory bar.
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

// ---- VFO row ----------------------------------------------------------------------------------
inline constexpr float VFO_SPACE_ABOVE = 10.0f;  // above the label box and above the digits
inline constexpr float VFO_LABEL_WIDTH = 76.0f;
inline constexpr float VFO_LABEL_HALF_HEIGHT = 29.0f;  // name over mode badge
inline constexpr float VFO_LABEL_ROUNDING = 4.0f;
inline constexpr float VFO_LABEL_GAP = 12.0f;  // between the label box and the digits
inline constexpr float VFO_NAME_SIZE = 18.0f;
inline constexpr float VFO_MODE_SIZE = 15.0f;
inline constexpr float VFO_DIGIT_SIZE = 58.0f;
inline constexpr float VFO_BADGE_DIM = 0.3f;  // the inactive badge, in linear light

inline constexpr Color32 VFO_DIGITS_ACTIVE = WHITE;
inline constexpr Color32 VFO_DIGITS_INACTIVE = rgb(120, 120, 120);
inline constexpr Color32 VFO_NAME_FILL = rgb(80, 80, 80);
inline constexpr Color32 VFO_NAME_TEXT = WHITE;
inline constexpr Color32 VFO_MODE_TEXT = WHITE;
inline constexpr Color32 VFO_MODE_TEXT_ON_WHITE = rgb(0, 0, 0);  // FM's badge is white
inline constexpr Color32 VFO_MODE_TEXT_INACTIVE = rgb(150, 150, 150);

// ---- Tab bar ----------------------------------------------------------------------------------
inline constexpr float TAB_WIDTH = 129.0f;
inline constexpr float TAB_HEIGHT = 38.0f;
inline constexpr float TAB_GAP = 5.0f;
inline constexpr float TAB_TEXT_SIZE = 16.0f;
inline constexpr float TAB_OUTLINE_WIDTH = 2.0f;  // the selected tab's

inline constexpr Color32 TAB_TEXT = HIGHLIGHT;
inline constexpr Color32 TAB_OUTLINE = HIGHLIGHT;
inline constexpr Color32 TAB_FILL_SELECTED = rgb(50, 50, 55);

// ---- Quick-memory bar -------------------------------------------------------------------------
inline constexpr float QUICK_BUTTON_GAP = 6.0f;
inline constexpr float QUICK_BUTTON_HEIGHT = 38.0f;
inline constexpr float QUICK_EMPTY_SIZE = 10.0f;
inline constexpr float QUICK_FREQUENCY_SIZE = 12.0f;
inline constexpr float QUICK_FREQUENCY_RISE = 6.0f;  // its centre above the button's centre
inline constexpr float QUICK_MODE_SIZE = 10.0f;
inline constexpr float QUICK_MODE_DROP = 8.0f;  // its centre below the button's centre

inline constexpr Color32 QUICK_FILL_INACTIVE = rgb(25, 25, 28);
inline constexpr Color32 QUICK_TEXT_DIM = rgb(100, 100, 100);  // "EMPTY", and every text of the inactive group
inline constexpr Color32 QUICK_FREQUENCY_TEXT = WHITE;
}  // namespace rigpanel::ui
