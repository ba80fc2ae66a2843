#pragma once
// The right side panel: SYSTEM, VFO (buttons, step selector, tuning dial with its half rings, TX
// row), BAND, MODE, LEVELS and DSP. It mirrors the last RadioState and turns the operator's
// clicks and wheel turns into CatCommands.
//
// The panel keeps nothing of its own between frames: what it remembers (the tuning step, the scan
// level, the dial's angle, the level throttle) lives in the application, and RightPanelModel
// borrows it for one frame, so tests can run the real panel on fields of their own.
#include <chrono>
#include <cstdint>

#include "app/channel.h"
#include "cat/commands.h"
#include "cat/radio_state.h"
#include "settings/settings.h"
#include "ui/widgets/frame_context.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

struct RightPanelModel {
  cat::RadioState& state;  // the panel's copy: A / B, LEVEL and the sliders write it at once
  const settings::AppSettings& settings;
  Sender<cat::CatCommand>& commands;
  bool scope_initialised;
  std::uint64_t& tuning_step_index;  // 0..2
  std::uint64_t& scan_level_index;   // 0..8
  float& tuning_knob_angle;          // radians, 0 straight up
  std::chrono::steady_clock::time_point& level_sent_at;
};

// Fills the current window with the panel. The frame's instant for the level throttle is the
// input snapshot's time, read as the steady clock.
void draw_right_panel_content(RightPanelModel& model, FrameContext& frame, Color32 accent);

}  // namespace rigpanel::ui
