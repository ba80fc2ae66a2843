#pragma once
// The rules of one frame that do not need a window, so tests can check them by table.
#include <chrono>
#include <cstdint>
#include <optional>

#include "app/channel.h"
#include "cat/radio_state.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

inline constexpr float SCALE_TOLERANCE = 0.005f;

// The pixels per point at which the design canvas just fits a screen of `width` x `height` points
// shown at `pixels_per_point`, or nothing when the current scale is within tolerance of it or the
// screen has no area (a minimised window keeps its scale).
std::optional<float> fitted_scale(float width, float height, float pixels_per_point);

// 1000 / fps ms, integer division; 1 s when fps is below 2.
std::chrono::milliseconds repaint_delay(std::uint32_t ui_target_fps);

// Takes every pending state; the last one replaces `state`. Returns whether any came.
bool drain_radio_states(Receiver<cat::RadioState>& radio_state_rx, cat::RadioState& state);

}  // namespace rigpanel::ui
