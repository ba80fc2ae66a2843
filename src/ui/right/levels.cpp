// The LEVELS group: five sliders that write the panel's copy at once and send to the radio on
// release or a wheel step, and at most once per LEVEL_SEND_INTERVAL while dragged.
#include <imgui.h>

#include <chrono>
#include <optional>

#include "ui/right/groups.h"
#include "ui/right/values.h"

namespace rigpanel::ui {
namespace {

using cat::CatCommand;
using Clock = std::chrono::steady_clock;

struct LevelRow {
  const char* label;
  std::uint8_t cat::RadioState::*value;
  std::uint8_t min;
  std::uint8_t max;
  const char* suffix;
  bool show_percent;
};

constexpr LevelRow AF_ROW{"AF", &cat::RadioState::af_gain, 0, 255, "%", true};
constexpr LevelRow RF_ROW{"RF", &cat::RadioState::rf_gain, 0, 255, "%", true};
constexpr LevelRow SQL_ROW{"SQL", &cat::RadioState::squelch, 0, 100, "", false};
constexpr LevelRow MIC_ROW{"MIC", &cat::RadioState::mic_gain, 0, 100, "%", false};
constexpr LevelRow PWR_ROW{"PWR", &cat::RadioState::tx_power, 5, 100, "W", false};

// The frame's instant: the input snapshot's time, which the shell reads from the steady clock.
Clock::time_point frame_instant(const FrameInput& input) {
  return Clock::time_point(std::chrono::milliseconds(input.snapshot.time_ms));
}

// Whether this frame's change goes out; a send while dragging restarts the interval.
bool send_now(const PanelFrame& pf, LevelChange change) {
  if (change == LevelChange::Committed) return true;
  if (change != LevelChange::Dragging) return false;
  const Clock::time_point now = frame_instant(pf.input);
  if (!level_send_due(now, pf.panel.level_sent_at)) return false;
  pf.panel.level_sent_at = now;
  return true;
}

// The row's value when it is to be sent this frame.
std::optional<std::uint8_t> level_row(const PanelFrame& pf, const LevelRow& row) {
  std::uint8_t& value = pf.shared.radio_state.*row.value;
  const LevelChange change =
      draw_level_row(row.label, value, row.min, row.max, row.suffix, row.show_percent, pf.input, pf.fonts);
  if (!send_now(pf, change)) return std::nullopt;
  return value;
}

}  // namespace

void draw_levels_group(const PanelFrame& pf) {
  if (const auto v = level_row(pf, AF_ROW)) pf.send(CatCommand::SetAfGain{*v});
  // RF gain and squelch share one knob on the radio: each send first says which it sets.
  if (const auto v = level_row(pf, RF_ROW)) {
    pf.send(CatCommand::SelectRfSqlControl{false});
    pf.send(CatCommand::SetRfGain{*v});
  }
  if (const auto v = level_row(pf, SQL_ROW)) {
    pf.send(CatCommand::SelectRfSqlControl{true});
    pf.send(CatCommand::SetSquelch{*v});
  }
  if (const auto v = level_row(pf, MIC_ROW)) pf.send(CatCommand::SetMicGain{*v});
  if (const auto v = level_row(pf, PWR_ROW)) pf.send(CatCommand::SetTxPower{*v});
}

}  // namespace rigpanel::ui
