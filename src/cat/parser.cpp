#include "cat/parser.h"

#include "app/logging.h"
#include "app/utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <system_error>

namespace rigpanel::cat {
namespace {

constexpr std::size_t TO_END = std::string_view::npos;

// Bytes `from` to `to` (both included), or to the end with TO_END. Empty when out of range.
std::string_view field(std::string_view answer, std::size_t from, std::size_t to) {
  if (from >= answer.size()) return {};
  if (to == TO_END) return answer.substr(from);
  if (to < from || to >= answer.size()) return {};
  return answer.substr(from, to - from + 1);
}

// An optional '+' and one or more ASCII digits, at most `max`. No blanks, no '-', no locale.
std::optional<std::uint32_t> parse_unsigned(std::string_view text, std::uint32_t max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> parse_u8(std::string_view text) {
  const auto value = parse_unsigned(text, 255);
  if (!value) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

// A decimal float with an optional sign; the whole text must convert and the value must be finite.
std::optional<float> parse_f32(std::string_view text) {
  // from_chars takes no '+': drop one, but never let "+-5" through as -5.
  if (text.size() >= 2 && text[0] == '+' && text[1] != '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const char* const first = text.data();
  const char* const last = first + text.size();
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range && end == last) {
    // from_chars also refuses a value too small for a float ("1e-99"); that is a valid zero. Only a
    // value too large for a float stays refused.
    double wide = 0.0;
    const auto [wide_end, wide_ec] = std::from_chars(first, last, wide, std::chars_format::general);
    if (wide_ec != std::errc{} || wide_end != last || std::fabs(wide) >= 1.0) return std::nullopt;
    return static_cast<float>(wide);
  }
  if (ec != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

float s_meter_dbm(std::uint8_t raw) {
  const float x = static_cast<float>(raw) / 2.56f;
  if (x > 50.0f) return (x - 50.0f) * 6.0f / 5.0f - 73.0f;
  return x * 54.0f / 50.0f - 127.0f;
}

// Radio AGC code to the panel index (OFF, AUTO, FAST, MID, SLOW).
std::uint8_t agc_index(std::uint8_t code) {
  switch (code) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 1;
    default: return 0;
  }
}

// Each handler converts first and writes only on success, so a rejected answer changes nothing.
using Handler = bool (*)(std::string_view answer, RadioState& state);

template <bool RadioState::*Flag, std::size_t Pos>
bool set_when_one(std::string_view answer, RadioState& state) {
  state.*Flag = answer[Pos] == '1';
  return true;
}

template <std::uint8_t RadioState::*Field, std::size_t From, std::size_t To>
bool set_u8(std::string_view answer, RadioState& state) {
  const auto value = parse_u8(field(answer, From, To));
  if (!value) return false;
  state.*Field = *value;
  return true;
}

template <std::uint32_t RadioState::*Field>
bool set_frequency(std::string_view answer, RadioState& state) {
  const auto value = parse_unsigned(field(answer, 2, 10), UINT32_MAX);
  if (!value) return false;
  state.*Field = *value;
  return true;
}

// MD0 names the selected VFO's mode, MD1 the other one's.
template <bool Other>
bool set_mode(std::string_view answer, RadioState& state) {
  const bool b_target = state.vfo_b_active() != Other;
  (b_target ? state.vfo_b_mode : state.vfo_a_mode) = cat_code_to_mode(answer[3]);
  return true;
}

bool set_callsign(std::string_view answer, RadioState& state) {
  state.radio_callsign = trim_unicode_space(answer.substr(8));  // a radio or a decoder may pad the name
  return true;
}

bool set_tuner(std::string_view answer, RadioState& state) {
  state.tuner_on = answer[4] == '1' || answer[4] == '3';
  return true;
}

bool log_ri(std::string_view answer, RadioState&) {
  rigpanel::logger("rigpanel::cat::reader")->info("RI RESPONSE: {}", answer);
  return true;
}

bool set_transmit(std::string_view answer, RadioState& state) {
  state.transmitting = answer[2] != '0';
  if (!state.transmitting) {
    state.po_meter = state.alc_meter = state.swr_meter = 0;
    state.comp_meter = state.id_meter = state.vdd_meter = 0;
  }
  return true;
}

bool set_s_meter(std::string_view answer, RadioState& state) {
  const auto raw = parse_u8(field(answer, 3, 5));
  if (!raw) return false;
  state.s_meter_raw = *raw;
  state.s_meter_dbm = s_meter_dbm(*raw);
  return true;
}

bool set_split(std::string_view answer, RadioState& state) {
  const auto value = parse_u8(field(answer, 2, 2));
  if (!value) return false;
  state.split = *value == 1;
  return true;
}

bool set_agc(std::string_view answer, RadioState& state) {
  const auto code = parse_u8(field(answer, 3, 3));
  if (!code) return false;
  state.agc = agc_index(*code);
  return true;
}

bool set_scope_level(std::string_view answer, RadioState& state) {
  const auto value = parse_f32(field(answer, 4, 8));
  if (!value) return false;
  state.scope_level_db = *value;
  return true;
}

struct AnswerRow {
  std::string_view prefix;
  std::size_t min_length;
  AnswerGroup group;
  Handler handler;
};

using S = RadioState;

constexpr std::array ANSWER_ROWS{
    AnswerRow{"PS", 3, AnswerGroup::Status, set_when_one<&S::power_on, 2>},
    AnswerRow{"LK", 3, AnswerGroup::Status, set_when_one<&S::locked, 2>},
    AnswerRow{"EX040101", 8, AnswerGroup::Status, set_callsign},
    AnswerRow{"AC", 5, AnswerGroup::Status, set_tuner},
    AnswerRow{"RI", 10, AnswerGroup::Status, log_ri},
    AnswerRow{"TX", 3, AnswerGroup::Meter, set_transmit},
    AnswerRow{"SM0", 6, AnswerGroup::Meter, set_s_meter},
    AnswerRow{"RM3", 6, AnswerGroup::Meter, set_u8<&S::comp_meter, 3, 5>},
    AnswerRow{"RM4", 6, AnswerGroup::Meter, set_u8<&S::alc_meter, 3, 5>},
    AnswerRow{"RM5", 6, AnswerGroup::Meter, set_u8<&S::po_meter, 3, 5>},
    AnswerRow{"RM6", 6, AnswerGroup::Meter, set_u8<&S::swr_meter, 3, 5>},
    AnswerRow{"RM7", 6, AnswerGroup::Meter, set_u8<&S::id_meter, 3, 5>},
    AnswerRow{"RM8", 6, AnswerGroup::Meter, set_u8<&S::vdd_meter, 3, 5>},
    AnswerRow{"FA", 11, AnswerGroup::Vfo, set_frequency<&S::vfo_a_hz>},
    AnswerRow{"FB", 11, AnswerGroup::Vfo, set_frequency<&S::vfo_b_hz>},
    AnswerRow{"MD0", 4, AnswerGroup::Vfo, set_mode<false>},
    AnswerRow{"MD1", 4, AnswerGroup::Vfo, set_mode<true>},
    AnswerRow{"VS", 3, AnswerGroup::Vfo, set_u8<&S::vfo_b_selected, 2, 2>},
    AnswerRow{"FT", 3, AnswerGroup::Vfo, set_split},
    AnswerRow{"AG0", 3, AnswerGroup::Level, set_u8<&S::af_gain, 3, TO_END>},
    AnswerRow{"RG0", 3, AnswerGroup::Level, set_u8<&S::rf_gain, 3, TO_END>},
    AnswerRow{"SQ0", 3, AnswerGroup::Level, set_u8<&S::squelch, 3, TO_END>},
    AnswerRow{"MG", 2, AnswerGroup::Level, set_u8<&S::mic_gain, 2, TO_END>},
    AnswerRow{"PC", 2, AnswerGroup::Level, set_u8<&S::tx_power, 2, TO_END>},
    AnswerRow{"RL0", 5, AnswerGroup::Dsp, set_u8<&S::nr_level, 3, 4>},
    // On/off only: the radio answers RL0 with the level it keeps while NR is off.
    AnswerRow{"NR0", 4, AnswerGroup::Dsp, set_when_one<&S::nr_on, 3>},
    AnswerRow{"NA0", 4, AnswerGroup::Dsp, set_when_one<&S::narrow, 3>},
    AnswerRow{"NB0", 4, AnswerGroup::Dsp, set_when_one<&S::noise_blanker, 3>},
    AnswerRow{"BC0", 4, AnswerGroup::Dsp, set_when_one<&S::notch, 3>},
    AnswerRow{"SH00", 6, AnswerGroup::Dsp, set_u8<&S::width_id, 4, 5>},
    AnswerRow{"GT0", 4, AnswerGroup::Dsp, set_agc},
    AnswerRow{"RA0", 4, AnswerGroup::Dsp, set_u8<&S::attenuator, 3, 3>},
    AnswerRow{"PA0", 4, AnswerGroup::Dsp, set_u8<&S::preamp, 3, 3>},
    AnswerRow{"SS00", 10, AnswerGroup::Dsp, set_u8<&S::scope_speed, 4, 4>},
    AnswerRow{"SS04", 10, AnswerGroup::Dsp, set_scope_level},
    AnswerRow{"SS05", 10, AnswerGroup::Dsp, set_u8<&S::scope_span, 4, 4>},
};

}  // namespace

std::optional<AnswerGroup> parse_cat_answer(std::string_view answer, RadioState& state) {
  for (const AnswerRow& row : ANSWER_ROWS) {
    if (answer.size() < row.min_length || !answer.starts_with(row.prefix)) continue;
    // The first row that fits decides: a value that does not convert is not retried further down.
    if (!row.handler(answer, state)) return std::nullopt;
    return row.group;
  }
  return std::nullopt;
}

}  // namespace rigpanel::cat
