#pragma once
// The right panel's tables and the arithmetic behind its controls, apart from the drawing so each
// rule can be checked on its own. No ImGui.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "modes/modes.h"

namespace rigpanel::ui {

struct TuningStep {
  std::uint32_t hz;
  std::string_view label;
};
inline constexpr std::array<TuningStep, 3> TUNING_STEPS{{{1, "1 Hz"}, {100, "100 Hz"}, {1000, "1000 Hz"}}};

struct ScopeSpan {
  std::uint32_t hz;
  std::string_view label;
};
// Indexed by the radio's span code modulo 10, which is also what SetScopeSpan sends.
inline constexpr std::array<ScopeSpan, 10> SCOPE_SPANS{{{1000, "1k"},
                                                         {2000, "2k"},
                                                         {5000, "5k"},
                                                         {10000, "10k"},
                                                         {20000, "20k"},
                                                         {50000, "50k"},
                                                         {100000, "100k"},
                                                         {200000, "200k"},
                                                         {500000, "500k"},
                                                         {1000000, "1MHz"}}};

// The MODE buttons, three rows of MODES_PER_ROW.
inline constexpr std::array<std::string_view, 15> MODE_BUTTONS{
    "LSB",  "USB", "CW-L", "CW-U",   "AM",     "AM-N",   "FM",     "FM-N",
    "DATA-L", "DATA-U", "DATA-FM", "D-FM-N", "RTTY-L", "RTTY-U", "PSK"};
inline constexpr std::size_t MODES_PER_ROW = 5;

inline constexpr std::size_t SCAN_LEVEL_COUNT = 9;  // S1..S9
inline constexpr std::size_t NOISE_REDUCTION_LEVELS = 16;  // 0 (off) to 15
inline constexpr std::size_t SCOPE_SPEED_COUNT = 6;
inline constexpr std::size_t AGC_COUNT = 5;
inline constexpr std::size_t ATTENUATOR_COUNT = 4;
inline constexpr std::size_t PREAMP_COUNT = 3;
inline constexpr std::uint8_t SCOPE_MODE_CENTER = 4;

// The step of a selector index; an index the panel never makes reads as the largest step.
[[nodiscard]] const TuningStep& tuning_step(std::uint64_t index);
[[nodiscard]] const ScopeSpan& scope_span(std::uint8_t span_code);

// (index + step) wrapped into 0..count-1, for any step; count must be at least 1.
[[nodiscard]] std::uint64_t cycle_index(std::uint64_t index, std::uint64_t count, int step);

// Half the shown span in Hz, and the texts of the two STEP half-ring buttons: "- 500 Hz" at the 1k
// span, "+ 50 kHz" at 100k, "- 2.5 kHz" at 5k.
[[nodiscard]] std::uint32_t half_span_hz(std::uint8_t span_code);
[[nodiscard]] std::string half_span_label(std::uint8_t span_code, bool plus);

// Which VFO the tuning controls move: the selected one, or the other one while split is on.
enum class TuneTarget : std::uint8_t { VfoA, VfoB };
[[nodiscard]] TuneTarget tuning_target(std::uint8_t vfo_b_selected, bool split);

// The scope level after one step of 0.5 dB inside -30..30; none when it would not change.
[[nodiscard]] std::optional<float> stepped_scope_level(float level_db, int step);
[[nodiscard]] std::string scope_level_text(float level_db);  // "0.0 dB"

// Value texts of the cycling controls; values outside a table show its first entry.
[[nodiscard]] std::string_view scope_speed_label(std::uint8_t speed);
[[nodiscard]] std::string_view agc_label(std::uint8_t agc);
[[nodiscard]] std::string_view attenuator_label(std::uint8_t attenuator);
[[nodiscard]] std::string_view preamp_label(std::uint8_t preamp);
[[nodiscard]] std::string noise_reduction_text(std::uint8_t level);  // "OFF" or the level
[[nodiscard]] std::string_view on_off_text(bool on);

// BW: the width shown for the radio's width id (2400 Hz when the id is not offered), its text
// ("500", "2.4k"), and the id one step on (+1) or back (-1) through the offered widths, wrapping.
inline constexpr std::uint32_t FALLBACK_WIDTH_HZ = 2400;
inline constexpr std::uint8_t FALLBACK_WIDTH_ID = 13;
[[nodiscard]] std::uint32_t shown_bandwidth_hz(const modes::BandwidthList& widths, std::uint8_t width_id);
[[nodiscard]] std::string bandwidth_text(std::uint32_t hz);
[[nodiscard]] std::uint8_t stepped_bandwidth_id(const modes::BandwidthList& widths, std::uint8_t width_id, int step);

// A level slider being dragged sends at most once per LEVEL_SEND_INTERVAL: only when more than that
// has passed since the last send, and never when the clock reads earlier than it.
inline constexpr std::chrono::milliseconds LEVEL_SEND_INTERVAL{150};
[[nodiscard]] bool level_send_due(std::chrono::steady_clock::time_point now,
                                  std::chrono::steady_clock::time_point sent_at);

}  // namespace rigpanel::ui
