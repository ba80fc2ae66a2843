/*
 * Holds the radio's mode table as JSON text assembled from macros, parses it once into RadioMode
 * entries, and answers which bandwidth ids and widths a mode offers. parse_radio_modes accepts
 * only a JSON array in which every entry has all seven fields with the right kinds; anything else
 * gives an empty list. RadioModeTable::get builds the process-wide table on first use.
 * get_available_bandwidths looks a mode up in that table by name, adding "-N" for narrow, and
 * turns the string keys of the first match into sorted numeric ids.
 */
#include "modes/modes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace rigpanel::modes {

// Width sets shared by several entries.
#define RIGPANEL_BW_A                                                                                   \
  R"({"01": 300, "02": 400, "03": 600, "04": 850, "05": 1100, "06": 1200, "07": 1500, "08": 1650, )" \
  R"("09": 1800, "10": 1950, "11": 2100, "12": 2250, "13": 2400, "14": 2450, "15": 2500, "16": 2600, )" \
  R"("17": 2700, "18": 2800, "19": 2900, "20": 3000, "21": 3200, "22": 3500, "23": 4000})"
// Each width set is pasted in as a JSON object by string-literal concatenation. A missing comma or
// brace here only shows at run time, when parsing fails and the whole table comes out empty.
#define RIGPANEL_BW_B                                                                                   \
  R"({"01": 50, "02": 100, "03": 150, "04": 200, "05": 250, "06": 300, "07": 350, "08": 400, )"         \
  R"("09": 450, "10": 500, "11": 600, "12": 800, "13": 1200, "14": 1400, "15": 1700, "16": 2000, )"     \
  R"("17": 2400, "18": 3000, "19": 3200, "20": 3500, "21": 4000})"
#define RIGPANEL_BW_C                                                                                   \
  R"({"09": 1800, "10": 1950, "11": 2100, "12": 2200, "13": 2300, "14": 2400, "15": 2500, )"           \
  R"("16": 2600, "17": 2700, "18": 2800, "19": 2900, "20": 3000, "21": 3200})"
#define RIGPANEL_BW_D \
  R"({"01": 200, "02": 400, "03": 600, "04": 850, "05": 1100, "06": 1350, "07": 1500, "08": 1650, "09": 1800})"
#define RIGPANEL_BW_E \
  R"({"10": 500, "11": 800, "12": 1200, "13": 1400, "14": 1700, "15": 2000, "16": 2400, "17": 3000})"
#define RIGPANEL_BW_F \
  R"({"01": 50, "02": 100, "03": 150, "04": 200, "05": 250, "06": 300, "07": 350, "08": 400, "09": 450, "10": 500})"

// One entry: mode, mode_id, is_virtual, is_narrow, modulation, default_bandwidth_id, then the widths.
#define RIGPANEL_MODE(mode, id, is_virtual, is_narrow, modulation, default_bw)                          \
  R"({"mode": ")" mode R"(", "mode_id": ")" id R"(", "is_virtual": )" is_virtual R"(, "is_narrow": )" \
      is_narrow R"(, "modulation": ")" modulation R"(", "default_bandwidth_id": ")" default_bw R"(", "bandwidths": )"

// Later entries that repeat an earlier name are never found by the first-match lookup; they stay as
// the radio's alternative width sets.
const std::string_view RADIO_MODES_JSON =
    "[\n"
    RIGPANEL_MODE("LSB", "1", "false", "false", "LSB", "20") RIGPANEL_BW_A "},\n"
    RIGPANEL_MODE("USB", "2", "false", "false", "USB", "20") RIGPANEL_BW_A "},\n"
    RIGPANEL_MODE("CW-U", "3", "false", "false", "USB", "10") RIGPANEL_BW_B "},\n"
    RIGPANEL_MODE("FM", "4", "false", "false", "FM", "03") R"({"03": 16000})" "},\n"
    RIGPANEL_MODE("AM", "5", "false", "false", "AM", "02") R"({"02": 9000})" "},\n"
    RIGPANEL_MODE("RTTY-L", "6", "false", "false", "LSB", "10") RIGPANEL_BW_B "},\n"
    RIGPANEL_MODE("CW-L", "7", "false", "false", "LSB", "10") RIGPANEL_BW_B "},\n"
    RIGPANEL_MODE("DATA-L", "8", "false", "false", "LSB", "19") RIGPANEL_BW_B "},\n"
    RIGPANEL_MODE("RTTY-U", "9", "false", "false", "USB", "10") RIGPANEL_BW_B "},\n"
    RIGPANEL_MODE("DATA-FM", "A", "false", "false", "FM", "03") R"({"03": 16000})" "},\n"
    RIGPANEL_MODE("FM-N", "B", "false", "true", "FM", "02") R"({"02": 9000})" "},\n"
    RIGPANEL_MODE("DATA-U", "C", "false", "false", "USB", "19") RIGPANEL_BW_B "},\n"
    RIGPANEL_MODE("AM-N", "D", "false", "true", "AM", "01") R"({"01": 6000})" "},\n"
    RIGPANEL_MODE("PSK", "E", "false", "false", "USB", "19") RIGPANEL_BW_B "},\n"
    RIGPANEL_MODE("DATA-FM-N", "F", "false", "true", "FM", "02") R"({"02": 9000})" "},\n"
    RIGPANEL_MODE("LSB", "1", "false", "false", "LSB", "14") RIGPANEL_BW_C "},\n"
    RIGPANEL_MODE("LSB-N", "1", "true", "true", "LSB", "07") RIGPANEL_BW_D "},\n"
    RIGPANEL_MODE("USB", "2", "false", "false", "USB", "14") RIGPANEL_BW_C "},\n"
    RIGPANEL_MODE("USB-N", "2", "true", "true", "USB", "07") RIGPANEL_BW_D "},\n"
    RIGPANEL_MODE("CW-U", "3", "false", "false", "USB", "16") RIGPANEL_BW_E "},\n"
    RIGPANEL_MODE("CW-U-N", "3", "true", "true", "USB", "10") RIGPANEL_BW_F "},\n"
    RIGPANEL_MODE("FM", "4", "false", "false", "FM", "02") R"({"02": 16000})" "},\n"
    RIGPANEL_MODE("AM", "5", "false", "false", "AM", "04") R"({"04": 9000})" "},\n"
    RIGPANEL_MODE("RTTY-L", "6", "false", "false", "LSB", "10") RIGPANEL_BW_E "},\n"
    RIGPANEL_MODE("RTTY-L-N", "6", "true", "true", "LSB", "06") RIGPANEL_BW_F "},\n"
    RIGPANEL_MODE("CW-L", "7", "false", "false", "LSB", "16") RIGPANEL_BW_E "},\n"
    RIGPANEL_MODE("CW-L-N", "7", "true", "true", "LSB", "10") RIGPANEL_BW_F "},\n"
    RIGPANEL_MODE("DATA-L", "8", "false", "false", "LSB", "10") RIGPANEL_BW_E "},\n"
    RIGPANEL_MODE("DATA-L-N", "8", "true", "true", "LSB", "06") RIGPANEL_BW_F "},\n"
    RIGPANEL_MODE("RTTY-U", "9", "false", "false", "USB", "10") RIGPANEL_BW_E "},\n"
    RIGPANEL_MODE("RTTY-U-N", "9", "true", "true", "USB", "06") RIGPANEL_BW_F "},\n"
    RIGPANEL_MODE("FM-N", "B", "false", "false", "FM", "01") R"({"01": 9000})" "},\n"
    RIGPANEL_MODE("DATA-U", "C", "false", "false", "USB", "10") RIGPANEL_BW_E "},\n"
    RIGPANEL_MODE("DATA-U-N", "C", "true", "true", "USB", "06") RIGPANEL_BW_F "},\n"
    RIGPANEL_MODE("AM-N", "D", "false", "false", "AM", "03") R"({"03": 6000})" "}\n"
    "]\n";

#undef RIGPANEL_MODE
#undef RIGPANEL_BW_A
#undef RIGPANEL_BW_B
#undef RIGPANEL_BW_C
#undef RIGPANEL_BW_D
#undef RIGPANEL_BW_E
#undef RIGPANEL_BW_F

namespace {

using nlohmann::json;

// A key that is absent or holds any other JSON kind gives nullopt, so a number written for
// "mode_id" fails the entry instead of being turned into text.
std::optional<std::string> text_field(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// Only JSON true and false count; the strings "true" and "false", or the numbers 0 and 1, give
// nullopt.
std::optional<bool> bool_field(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_boolean()) return std::nullopt;
  return found->get<bool>();
}

// nlohmann's get<uint32_t> would take 300.5, -1 or 5e9 and bend them into range: check the kind first.
std::optional<std::map<std::string, std::uint32_t>> bandwidths_field(const json& object) {
  const auto found = object.find("bandwidths");
  if (found == object.end() || !found->is_object()) return std::nullopt;
  // The widths are keyed by the JSON key text, so the map orders them as strings, not numbers;
  // get_available_bandwidths sorts them again after converting the keys.
  std::map<std::string, std::uint32_t> widths;
  for (const auto& [key, value] : found->items()) {
    // One value that is negative, fractional or above 4294967295 fails the whole field, and with
    // it the whole entry, not just that one width.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
      return std::nullopt;
    }
    widths.emplace(key, value.get<std::uint32_t>());
  }
  return widths;
}

// All seven keys must be present with their kinds; any other keys in the object are never looked
// at.
std::optional<RadioMode> parse_mode(const json& object) {
  if (!object.is_object()) return std::nullopt;
  auto mode = text_field(object, "mode");
  auto mode_id = text_field(object, "mode_id");
  const auto is_virtual = bool_field(object, "is_virtual");
  const auto is_narrow = bool_field(object, "is_narrow");
  auto modulation = text_field(object, "modulation");
  auto default_bandwidth_id = text_field(object, "default_bandwidth_id");
  auto bandwidths = bandwidths_field(object);
  if (!mode || !mode_id || !is_virtual || !is_narrow || !modulation || !default_bandwidth_id || !bandwidths) {
    return std::nullopt;
  }
  return RadioMode{std::move(*mode),       std::move(*mode_id),
                   *is_virtual,            *is_narrow,
                   std::move(*modulation), std::move(*default_bandwidth_id),
                   std::move(*bandwidths)};
}

// An optional "+" and then decimal digits, at most 255; from_chars would refuse the "+".
std::optional<std::uint8_t> bandwidth_id(std::string_view key) {
  // The check after each digit stops before value can grow past 255: "256" reaches 25 and then
  // fails at 256, "+007" gives 7, and "" or "+" alone gives nullopt.
  if (!key.empty() && key.front() == '+') key.remove_prefix(1);
  if (key.empty()) return std::nullopt;
  unsigned value = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > std::numeric_limits<std::uint8_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::vector<RadioMode> parse_radio_modes(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, which is not an array, so bad
  // JSON and a document that is not an array both give an empty list.
  const json document = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!document.is_array()) return {};
  std::vector<RadioMode> modes;
  modes.reserve(document.size());
  for (const auto& entry : document) {
    auto mode = parse_mode(entry);
    // One bad entry empties the whole result rather than being skipped, so a caller never sees
    // part of the table.
    if (!mode) return {};
    modes.push_back(std::move(*mode));
  }
  return modes;
}

// The pointer is set once under C++'s thread-safe static initialisation. If the embedded text
// failed to parse, the table stays empty for the whole run and every lookup takes the fallback
// width.
const std::vector<RadioMode>& RadioModeTable::get() const {
  // Never freed, like the other process-wide tables, so no exit-time destructor can race a reader.
  static const auto* const modes = new std::vector<RadioMode>(parse_radio_modes(RADIO_MODES_JSON));
  return *modes;
}

// Keys that bandwidth_id rejects are dropped silently. An entry whose keys all fail therefore
// gives an empty list, while an unknown mode gets the fallback pair.
BandwidthList get_available_bandwidths(const std::vector<RadioMode>& modes, std::string_view mode, bool narrow) {
  // Narrow looks for a separate entry: ("USB", true) searches for "USB-N".
  const std::string name = narrow ? std::string(mode) + "-N" : std::string(mode);
  const auto entry = std::find_if(modes.begin(), modes.end(), [&](const RadioMode& m) { return m.mode == name; });
  // A name with no entry, and any name when the table is empty, gives the single pair of id 13 and
  // 2400.
  if (entry == modes.end()) return {{13, 2400}};
  BandwidthList widths;
  for (const auto& [key, hz] : entry->bandwidths) {
    if (const auto id = bandwidth_id(key)) widths.emplace_back(*id, hz);
  }
  // "1", "01" and "+1" all name id 1, so ids can repeat; the order is still fixed.
  std::sort(widths.begin(), widths.end());
  return widths;
}

BandwidthList get_available_bandwidths(std::string_view mode, bool narrow) {
  return get_available_bandwidths(RADIO_MODES.get(), mode, narrow);
}

}  // namespace rigpanel::modes
