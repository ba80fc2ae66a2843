#pragma once
// The left side panel: the title, the S-meter, the audio oscilloscope and spectrum with their
// scope controls, the transmitter's meters and the clock with its two sync buttons.
//
// Everything it shows is recomputed each frame from the radio's state and the scope's readings; what
// it asks of the radio leaves as CatCommands on the shared command channel.
#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <span>
#include <string>

#include "cat/commands.h"
#include "ui/left/af_waterfall_texture.h"
#include "ui/left/audio_scope.h"
#include "ui/widgets/frame_context.h"
#include "ui/widgets/paint.h"
#include "ui/widgets/shared_state.h"

namespace rigpanel::ui {

// What the panel keeps between frames: the audio scope's settings as the operator cycles them (sent
// to the radio on each change; the radio reports none of them back) and the audio waterfall's texture.
struct LeftPanelState {
  std::uint32_t af_scope_time_ms = 1;
  std::uint8_t af_scope_att_db = 0;
  std::uint8_t af_scope_level_db = 0;
  AfWaterfallTexture af_waterfall_texture;  // made on the first frame with a GL context
};

// What the panel shows of the scope's data, which the scope's intake and smoothing keep.
struct ScopeReadings {
  float smeter_dbm;  // the smoothed needle
  std::span<const std::uint8_t> af_waveform;
  std::span<const float> af_smoothed;
  const std::deque<AfRow>& af_rows;  // newest first
};

// Fills the current window with the panel, the clock showing `now`.
void draw_left_panel_at(LeftPanelState& panel, SharedState& shared, const ScopeReadings& scope, FrameContext& frame,
                        Color32 accent, std::chrono::system_clock::time_point now);

// ---- Pure parts, for the panel and the tests ---------------------------------------------------

// Angle in degrees (y down, 270 straight up) of a signal of `dbm` on the S-meter's scale; values
// beyond the ends stay at the ends, NaN reads as the bottom.
[[nodiscard]] float smeter_angle_deg(float dbm);
// "S0" to "S9" up to S9, then "+N" decibels over S9 without an upper limit.
[[nodiscard]] std::string smeter_readout(float dbm);

// The next value of a scope control, in cycling order; an unknown value goes to the first.
[[nodiscard]] std::uint32_t next_af_time_ms(std::uint32_t ms);
[[nodiscard]] std::uint8_t next_af_db(std::uint8_t db);

// The value text of a TX meter row from its raw 0-255 reading.
enum class TxMeter : std::uint8_t { Po, Comp, Alc, Vdd, Id, Swr };
[[nodiscard]] std::string tx_meter_text(TxMeter meter, std::uint8_t raw);

// The clock of one frame: the same instant as local and as UTC calendar time.
struct ClockReading {
  std::tm local{};
  std::tm utc{};
};
[[nodiscard]] ClockReading read_clock(std::chrono::system_clock::time_point now);
[[nodiscard]] cat::command::SetClock clock_command(const std::tm& t);

}  // namespace rigpanel::ui
