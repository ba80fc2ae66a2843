#pragma once
// The right panel's painted two-line button, and the gesture rule of its cycling controls.
#include <string_view>

#include "ui/widgets/controls.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/input.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

inline constexpr float VALUE_BUTTON_HEIGHT = 38.0f;
inline constexpr float VALUE_BUTTON_LABEL_DY = -8.0f;
inline constexpr float VALUE_BUTTON_VALUE_DY = 6.0f;

// A `width` x 38 button at the cursor: `label` in white above `value` in `accent`. `label` is its
// id and its name in an ItemRegistry.
ButtonResponse draw_value_button(const char* label, std::string_view value, float width, Color32 accent,
                                 const FrameInput& input, const Fonts& fonts);

// What a cycling control does this frame: +1 on a primary click, -1 on a secondary click or a long
// touch, else the sign of the raw wheel while the pointer is over it, else 0.
[[nodiscard]] int cycle_step(const ButtonResponse& response, const FrameInput& input);

}  // namespace rigpanel::ui
