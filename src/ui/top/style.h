#pragma once
// Colours and design metrics (points) of the VFO row.
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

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

}  // namespace rigpanel::ui
