/*
 * Turns the radio's raw codes into the panel's labels and works out the next value of each cycling
 * control. Lookups handle out-of-range codes in one of three ways: the tuning step is clamped, the
 * span and speed codes wrap, and the AGC, attenuator and preamp codes fall back to their first
 * label. cycle_index wraps in both directions and is the stepping used by the other steppers.
 * level_send_due is the timing rule for the slider throttle.
 */
#include "ui/right/values.h"

#include <fmt/format.h>

#include <algorithm>

namespace rigpanel::ui {
namespace {

constexpr float SCOPE_LEVEL_STEP_DB = 0.5f;
constexpr float SCOPE_LEVEL_MAX_DB = 30.0f;
constexpr std::uint32_t HZ_PER_KHZ = 1000;
constexpr std::uint32_t LARGEST_PLAIN_WIDTH_HZ = 999;

constexpr std::array<std::string_view, SCOPE_SPEED_COUNT> SCOPE_SPEED_LABELS{"SLOW1", "SLOW2", "FAST1",
                                                                             "FAST2", "FAST3", "STOP"};
constexpr std::array<std::string_view, AGC_COUNT> AGC_LABELS{"OFF", "AUTO", "FAST", "MID", "SLOW"};
constexpr std::array<std::string_view, ATTENUATOR_COUNT> ATTENUATOR_LABELS{"OFF", "6dB", "12dB", "18dB"};
constexpr std::array<std::string_view, PREAMP_COUNT> PREAMP_LABELS{"IPO", "AMP1", "AMP2"};

template <std::size_t N>
std::string_view label_or_first(const std::array<std::string_view, N>& labels, std::uint8_t index) {
  // An out-of-range code shows the first label, so an AGC code of 7 reads "OFF".
  return index < N ? labels[index] : labels[0];
}

}  // namespace

const TuningStep& tuning_step(std::uint64_t index) {
  // An index past the end gives the last step instead of reading beyond the table.
  return TUNING_STEPS[std::min<std::uint64_t>(index, TUNING_STEPS.size() - 1)];
}

const ScopeSpan& scope_span(std::uint8_t span_code) { return SCOPE_SPANS[span_code % SCOPE_SPANS.size()]; }

std::uint64_t cycle_index(std::uint64_t index, std::uint64_t count, int step) {
  const auto n = static_cast<std::int64_t>(count);
  // Both operands are reduced first, and the outer modulo makes negatives positive. For example,
  // index 1, count 4 and step -3 give sum -2, and then ((-2 % 4) + 4) % 4 = 2.
  const std::int64_t sum = static_cast<std::int64_t>(index % count) + step % n;
  return static_cast<std::uint64_t>(((sum % n) + n) % n);
}

std::uint32_t half_span_hz(std::uint8_t span_code) { return scope_span(span_code).hz / 2; }

std::string half_span_label(std::uint8_t span_code, bool plus) {
  const char sign = plus ? '+' : '-';
  const std::uint32_t half = half_span_hz(span_code);
  if (half < HZ_PER_KHZ) return fmt::format("{} {} Hz", sign, half);
  // A whole number of kHz prints with no decimals, so a half span of 50000 Hz reads "50 kHz".
  if (half % HZ_PER_KHZ == 0) return fmt::format("{} {} kHz", sign, half / HZ_PER_KHZ);
  // Only the 5k span lands here: 2500 Hz reads "2.5 kHz", never a truncated "2 kHz".
  return fmt::format("{} {}.{} kHz", sign, half / HZ_PER_KHZ, half % HZ_PER_KHZ / 100);
}

TuneTarget tuning_target(std::uint8_t vfo_b_selected, bool split) {
  // Without split, the selected VFO is tuned. With split, the other one is: a selected VFO of 0
  // with split on gives VfoB.
  return (vfo_b_selected == 0) != split ? TuneTarget::VfoA : TuneTarget::VfoB;
}

std::optional<float> stepped_scope_level(float level_db, int step) {
  float next = level_db;
  if (step > 0) next = std::min(level_db + SCOPE_LEVEL_STEP_DB, SCOPE_LEVEL_MAX_DB);
  if (step < 0) next = std::max(level_db - SCOPE_LEVEL_STEP_DB, -SCOPE_LEVEL_MAX_DB);
  // At a limit nothing changes, so there is nothing to send: 30.0 plus 0.5 clamps back to 30.0 and
  // gives nullopt.
  if (next == level_db) return std::nullopt;
  return next;
}

std::string scope_level_text(float level_db) { return fmt::format("{:.1f} dB", level_db); }

// Unlike the other labels, speed codes wrap: a code of 7 shows "SLOW2".
std::string_view scope_speed_label(std::uint8_t speed) { return SCOPE_SPEED_LABELS[speed % SCOPE_SPEED_COUNT]; }
std::string_view agc_label(std::uint8_t agc) { return label_or_first(AGC_LABELS, agc); }
std::string_view attenuator_label(std::uint8_t attenuator) { return label_or_first(ATTENUATOR_LABELS, attenuator); }
std::string_view preamp_label(std::uint8_t preamp) { return label_or_first(PREAMP_LABELS, preamp); }

std::string noise_reduction_text(std::uint8_t level) { return level == 0 ? "OFF" : std::to_string(level); }

std::string_view on_off_text(bool on) { return on ? "ON" : "OFF"; }

std::uint32_t shown_bandwidth_hz(const modes::BandwidthList& widths, std::uint8_t width_id) {
  for (const auto& [id, hz] : widths) {
    if (id == width_id) return hz;
  }
  return FALLBACK_WIDTH_HZ;
}

std::string bandwidth_text(std::uint32_t hz) {
  if (hz <= LARGEST_PLAIN_WIDTH_HZ) return std::to_string(hz);
  return fmt::format("{:.1f}k", static_cast<float>(hz) / static_cast<float>(HZ_PER_KHZ));
}

std::uint8_t stepped_bandwidth_id(const modes::BandwidthList& widths, std::uint8_t width_id, int step) {
  if (widths.empty()) return FALLBACK_WIDTH_ID;
  const auto at = std::find_if(widths.begin(), widths.end(), [&](const auto& w) { return w.first == width_id; });
  // When the current id is not in the list, stepping back lands on the last width and stepping
  // forward on the first.
  if (at == widths.end()) return step < 0 ? widths.back().first : widths.front().first;
  const auto index = static_cast<std::uint64_t>(at - widths.begin());
  // Any step size moves exactly one entry, in the step's direction.
  return widths[cycle_index(index, widths.size(), step < 0 ? -1 : 1)].first;
}

bool level_send_due(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point sent_at) {
  // A send time later than `now` is never due, and the interval must be strictly exceeded.
  if (now < sent_at) return false;
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - sent_at) > LEVEL_SEND_INTERVAL;
}

}  // namespace rigpanel::ui
