#pragma once
// The right side panel: SYSTEM, VFO (buttons, step selector, tuning dial with its half rings, TX
// row), BAND, MODE, LEVELS and DSP. It mirrors the last RadioState and turns the operator's
// clicks and wheel turns into CatCommands.
//
// What it remembers between frames (the tuning step, the scan level, the dial's angle, the level
// throttle) is RightPanelState, which tests build as the application does.
#include <chrono>
#include <cstdint>

#include "ui/widgets/frame_context.h"
#include "ui/widgets/paint.h"
#include "ui/widgets/shared_state.h"

namespace rigpanel::ui {

struct RightPanelState {
  std::uint64_t tuning_step_index = 2;  // 0..2: 1 Hz, 100 Hz, 1000 Hz
  std::uint64_t scan_level_index = 0;   // 0..8: S1 to S9
  float tuning_knob_angle = 0.0f;       // radians, 0 straight up
  // When the last throttled level command went out; 10 s back, so the first one goes at once.
  std::chrono::steady_clock::time_point level_sent_at = std::chrono::steady_clock::now() - std::chrono::seconds(10);
};

// Fills the current window with the panel. The frame's instant for the level throttle is the
// input snapshot's time, read as the steady clock.
// The panel writes its copy of the radio's state at once for A / B, LEVEL and the sliders.
// `scope_initialised` tells the SYSTEM group whether scope frames have come.
void draw_right_panel_content(RightPanelState& panel, SharedState& shared, bool scope_initialised, FrameContext& frame,
                              Color32 accent);

}  // namespace rigpanel::ui
