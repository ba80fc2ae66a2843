/*
 * Turns each CatCommand alternative into the radio's CAT text, prints commands for debugging, and
 * maps mode names to one-character codes. format_cat_command visits the variant with Formatter,
 * which has one overload per payload. The scan payloads, and a mode name missing from MODE_CODES,
 * give no text. operator<< visits the variant too: it prints the payload's NAME, then its fields,
 * which are counted at compile time and unpacked by structured binding. MODE_CODES is the only
 * table both mode lookups scan, so an entry added there works in both directions.
 */
#include "cat/commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <type_traits>
#include <utility>

namespace rigpanel::cat {
namespace {

struct ModeCode {
  std::string_view name;
  char code;
};

// Both lookups scan this table from the front and stop at the first match, so each name and each
// code must appear only once.
constexpr std::array<ModeCode, 15> MODE_CODES{{
    {"LSB", '1'},
    {"USB", '2'},
    {"CW-U", '3'},
    {"FM", '4'},
    {"AM", '5'},
    {"RTTY-L", '6'},
    {"CW-L", '7'},
    {"DATA-L", '8'},
    {"RTTY-U", '9'},
    {"DATA-FM", 'A'},
    {"FM-N", 'B'},
    {"DATA-U", 'C'},
    {"AM-N", 'D'},
    {"PSK", 'E'},
    {"D-FM-N", 'F'},
}};

// This name is not in MODE_CODES, so passing it back to mode_to_cat_code gives no code.
constexpr std::string_view UNKNOWN_MODE = "UNK";

int bit(bool value) { return value ? 1 : 0; }

// Panel AGC index (OFF, AUTO, FAST, MID, SLOW) to the radio's code.
int agc_code(std::uint8_t index) {
  // Any index above 4 falls to 0, the same code as OFF; AUTO (1) sends "GT04;".
  switch (index) {
    case 1: return 4;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
  }
}

// Only 0 and 10 have their own digits; 5, 20 or any other value sends '2'.
char af_scope_db_char(std::uint8_t db) {
  if (db == 0) return '0';
  if (db == 10) return '1';
  return '2';
}

char af_scope_time_char(std::uint32_t ms) {
  switch (ms) {
    case 1: return '0';
    case 3: return '1';
    case 10: return '2';
    case 30: return '3';
    case 100: return '4';
    default: return '5';
  }
}

using Text = std::optional<std::string>;

// std::visit needs an overload for every alternative, so a payload added to the variant without
// one here does not compile.
struct Formatter {
  Text operator()(const command::SetPower& c) const { return fmt::format("PS{};", bit(c.on)); }
  Text operator()(const command::SetLock& c) const { return fmt::format("LK{};", bit(c.on)); }
  // Zero-padded to nine digits: 7000000 Hz gives "FA007000000;".
  Text operator()(const command::SetVfoAFreq& c) const { return fmt::format("FA{:09};", c.hz); }
  Text operator()(const command::SetVfoBFreq& c) const { return fmt::format("FB{:09};", c.hz); }
  Text operator()(const command::SetMainMode& c) const {
    const auto code = mode_to_cat_code(c.mode);
    // When the mode name has no code, nothing is sent.
    if (!code) return std::nullopt;
    return fmt::format("MD0{};", *code);
  }
  Text operator()(const command::SelectRfSqlControl& c) const {
    return std::string(c.sql ? "EX0301021;" : "EX0301020;");
  }
  Text operator()(const command::SetAfGain& c) const { return fmt::format("AG0{:03};", c.value); }
  Text operator()(const command::SetRfGain& c) const { return fmt::format("RG0{:03};", c.value); }
  Text operator()(const command::SetSquelch& c) const {
    // Only squelch is clamped: 150 sends "SQ0100;", while AF gain 255 is sent as "AG0255;".
    return fmt::format("SQ0{:03};", std::min<unsigned>(c.value, 100));
  }
  Text operator()(const command::SetMicGain& c) const { return fmt::format("MG{:03};", c.value); }
  Text operator()(const command::SetTxPower& c) const { return fmt::format("PC{:03};", c.value); }
  Text operator()(const command::SelectVfoA&) const { return std::string("VS0;"); }
  Text operator()(const command::SelectVfoB&) const { return std::string("VS1;"); }
  Text operator()(const command::SwapVfos&) const { return std::string("SV;"); }
  Text operator()(const command::CopyVfoAToB&) const { return std::string("AB;"); }
  Text operator()(const command::SetSplit& c) const { return fmt::format("FT{};", bit(c.on)); }
  Text operator()(const command::SetNoiseReduction& c) const {
    // Level 0 only switches NR off. Any other level switches it on and sets the level in one text:
    // 5 gives "NR01;RL005;".
    if (c.level == 0) return std::string("NR00;");
    return fmt::format("NR01;RL0{:02};", c.level);
  }
  Text operator()(const command::SetNarrow& c) const { return fmt::format("NA0{};", bit(c.on)); }
  Text operator()(const command::SetNoiseBlanker& c) const { return fmt::format("NB0{};", bit(c.on)); }
  Text operator()(const command::SetNotch& c) const { return fmt::format("BC0{};", bit(c.on)); }
  Text operator()(const command::SetWidth& c) const { return fmt::format("SH00{:02};", c.id); }
  Text operator()(const command::SetAgc& c) const { return fmt::format("GT0{};", agc_code(c.index)); }
  Text operator()(const command::SetAttenuator& c) const { return fmt::format("RA0{};", c.step); }
  Text operator()(const command::SetPreamp& c) const { return fmt::format("PA0{};", c.step); }
  Text operator()(const command::SetScopeSpeed& c) const { return fmt::format("SS00{}0000;", c.index); }
  Text operator()(const command::SetScopeSpan& c) const { return fmt::format("SS05{}0000;", c.index); }
  // The sign is written by hand and the magnitude is padded to four characters: -5.0 gives
  // "SS04-05.0;", and -0.0 is not below zero, so it gives "SS04+00.0;".
  Text operator()(const command::SetScopeLevel& c) const {
    // "{:04.1}" would be one significant digit in fmt; the radio wants one decimal place.
    return fmt::format("SS04{}{:04.1f};", c.db < 0.0f ? '-' : '+', std::fabs(c.db));
  }
  Text operator()(const command::SetScopeMode& c) const { return fmt::format("SS06{:X}0000;", c.mode); }
  // The level digit is written twice. att 10, level 0 and 30 ms give "SS0710300;".
  Text operator()(const command::SetAfScope& c) const {
    const char level = af_scope_db_char(c.level_db);
    return fmt::format("SS07{}{}{}{}0;", af_scope_db_char(c.att_db), level, af_scope_time_char(c.time_ms),
                       level);
  }
  Text operator()(const command::SetClock& c) const {
    return fmt::format("DT0{:04}{:02}{:02};DT1{:02}{:02}{:02};", c.year, c.month, c.day, c.hour, c.minute,
                       c.second);
  }
  Text operator()(const command::SetTransmit& c) const { return fmt::format("TX{};", bit(c.on)); }
  Text operator()(const command::SetTuner& c) const { return fmt::format("AC00{};", bit(c.on)); }
  Text operator()(const command::StartTune&) const { return std::string("AC003;"); }
  // take_commands still applies these to the mirror and the hold-off, but skips the write when the
  // text is empty.
  Text operator()(const command::ScanUp&) const { return std::nullopt; }
  Text operator()(const command::ScanDown&) const { return std::nullopt; }
  Text operator()(const command::ScanStop&) const { return std::nullopt; }
  Text operator()(const command::SetScanLevel&) const { return std::nullopt; }
};

}  // namespace

// The lambda is constrained by CommandPayload, so every alternative must carry a GROUP that is not
// Meter.
AnswerGroup CatCommand::answer_group() const {
  return std::visit([]<CommandPayload T>(const T&) { return T::GROUP; }, as_variant());
}

AnswerGroup answer_group(const CatCommand& command) { return command.answer_group(); }

std::optional<std::string> format_cat_command(const CatCommand& command) {
  return std::visit(Formatter{}, command.as_variant());
}

namespace {

// Stands for any field type, to count a payload's fields by how many initialisers it takes.
struct AnyField {
  // Only declared: it is used inside requires-expressions, which are never evaluated.
  template <class T>
  operator T() const;
};

template <class T, class... Fields>
constexpr std::size_t field_count() {
  // Adds one AnyField at a time until the brace initialiser stops compiling. SetAfScope takes
  // three and not four, so it counts 3; a payload without fields counts 0.
  if constexpr (requires { T{Fields{}..., AnyField{}}; }) return field_count<T, Fields..., AnyField>();
  else return sizeof...(Fields);
}

template <class T>
void print_field(std::ostream& out, const T& value) {
  // Strings are printed quoted and bools as words. The unary plus prints an int8_t or uint8_t as a
  // number, not as a character.
  if constexpr (std::is_same_v<T, std::string>) out << '"' << value << '"';
  else if constexpr (std::is_same_v<T, bool>) out << (value ? "true" : "false");
  else if constexpr (std::is_integral_v<T>) out << +value;  // a u8 as its number, not a character
  else out << value;
}

template <class... T>
void print_fields(std::ostream& out, const T&... fields) {
  // std::exchange hands the first field an empty separator and every later field ", ".
  const char* separator = "";
  ((out << std::exchange(separator, ", "), print_field(out, fields)), ...);
}

template <class T>
void print_payload(std::ostream& out, const T& c) {
  constexpr std::size_t count = field_count<T>();
  static_assert(count <= 6, "a payload with more fields needs a case here");
  if constexpr (count == 1) {
    const auto& [a] = c;
    print_fields(out, a);
  } else if constexpr (count == 2) {
    const auto& [a, b] = c;
    print_fields(out, a, b);
  } else if constexpr (count == 3) {
    const auto& [a, b, d] = c;
    print_fields(out, a, b, d);
  } else if constexpr (count == 4) {
    const auto& [a, b, d, e] = c;
    print_fields(out, a, b, d, e);
  } else if constexpr (count == 5) {
    const auto& [a, b, d, e, f] = c;
    print_fields(out, a, b, d, e, f);
  } else if constexpr (count == 6) {
    const auto& [a, b, d, e, f, g] = c;
    print_fields(out, a, b, d, e, f, g);
  }
}

}  // namespace

// The closing brace is written after the visit. An empty payload prints as "SwapVfos{}", and
// SetAfScope as "SetAfScope{10, 0, 30}".
std::ostream& operator<<(std::ostream& out, const CatCommand& command) {
  std::visit(
      [&out]<CommandPayload T>(const T& c) {
        out << T::NAME << '{';
        print_payload(out, c);
      },
      command.as_variant());
  return out << '}';
}

std::optional<char> mode_to_cat_code(std::string_view mode_name) {
  for (const auto& entry : MODE_CODES) {
    if (entry.name == mode_name) return entry.code;
  }
  return std::nullopt;
}

// '0', lowercase 'a' and any character not in the table give "UNK".
std::string_view cat_code_to_mode(char code) {
  for (const auto& entry : MODE_CODES) {
    if (entry.code == code) return entry.name;
  }
  return UNKNOWN_MODE;
}

}  // namespace rigpanel::cat
