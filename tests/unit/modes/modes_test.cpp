/*
 * Checks the radio's mode table in RADIO_MODES against an independently written copy, and the
 * lookup get_available_bandwidths by mode name and narrow flag, including the fallback list {13,
 * 2400} for names not found. It then feeds parse_radio_modes hand-built JSON to pin which
 * bandwidth keys count as ids, how equal ids sort, and that any malformed entry leaves the whole
 * table empty. The width sets are maps keyed by two-digit id strings, which as_list turns into the
 * (id, Hz) pairs that lookups return.
 */
#include "modes/modes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace rigpanel::modes {
namespace {

using Widths = std::map<std::string, std::uint32_t>;

// The width sets as the radio documents them, written independently of the JSON text.
const Widths SET_A = {{"01", 300},  {"02", 400},  {"03", 600},  {"04", 850},  {"05", 1100}, {"06", 1200},
                      {"07", 1500}, {"08", 1650}, {"09", 1800}, {"10", 1950}, {"11", 2100}, {"12", 2250},
                      {"13", 2400}, {"14", 2450}, {"15", 2500}, {"16", 2600}, {"17", 2700}, {"18", 2800},
                      {"19", 2900}, {"20", 3000}, {"21", 3200}, {"22", 3500}, {"23", 4000}};
const Widths SET_B = {{"01", 50},   {"02", 100},  {"03", 150},  {"04", 200},  {"05", 250},  {"06", 300},
                      {"07", 350},  {"08", 400},  {"09", 450},  {"10", 500},  {"11", 600},  {"12", 800},
                      {"13", 1200}, {"14", 1400}, {"15", 1700}, {"16", 2000}, {"17", 2400}, {"18", 3000},
                      {"19", 3200}, {"20", 3500}, {"21", 4000}};
// SET_C starts at id 09 and SET_E at 10, so as_list keeps the radio's ids rather than renumbering
// from 1.
const Widths SET_C = {{"09", 1800}, {"10", 1950}, {"11", 2100}, {"12", 2200}, {"13", 2300}, {"14", 2400}, {"15", 2500},
                      {"16", 2600}, {"17", 2700}, {"18", 2800}, {"19", 2900}, {"20", 3000}, {"21", 3200}};
const Widths SET_D = {{"01", 200},  {"02", 400},  {"03", 600},  {"04", 850}, {"05", 1100},
                      {"06", 1350}, {"07", 1500}, {"08", 1650}, {"09", 1800}};
const Widths SET_E = {{"10", 500},  {"11", 800},  {"12", 1200}, {"13", 1400},
                      {"14", 1700}, {"15", 2000}, {"16", 2400}, {"17", 3000}};
const Widths SET_F = {{"01", 50},  {"02", 100}, {"03", 150}, {"04", 200}, {"05", 250},
                      {"06", 300}, {"07", 350}, {"08", 400}, {"09", 450}, {"10", 500}};

// std::stoi reads the two-digit key, "09" giving 9; the map's string order equals numeric order
// only because every key here has two digits.
BandwidthList as_list(const Widths& widths) {
  BandwidthList list;
  for (const auto& [id, hz] : widths) list.emplace_back(static_cast<std::uint8_t>(std::stoi(id)), hz);
  return list;
}

// The single pair the tests expect whenever a lookup finds no entry of the name.
const BandwidthList FALLBACK = {{13, 2400}};

TEST(ModeTable, EveryEntryAsTheRadioDefinesIt) {
  struct Row {
    const char* mode;
    const char* mode_id;
    bool is_virtual;
    bool is_narrow;
    const char* modulation;
    const char* default_bandwidth_id;
    Widths bandwidths;
    bool returned;  // false where an earlier entry has the same name
  };
  // Rows follow the table's order; the second run repeats names of the first with other width
  // sets, and a lookup by name with the narrow flag off returns the first entry of that name, so
  // the repeats have returned set to false.
  const std::vector<Row> rows = {
      {"LSB", "1", false, false, "LSB", "20", SET_A, true},
      {"USB", "2", false, false, "USB", "20", SET_A, true},
      {"CW-U", "3", false, false, "USB", "10", SET_B, true},
      {"FM", "4", false, false, "FM", "03", {{"03", 16000}}, true},
      {"AM", "5", false, false, "AM", "02", {{"02", 9000}}, true},
      {"RTTY-L", "6", false, false, "LSB", "10", SET_B, true},
      {"CW-L", "7", false, false, "LSB", "10", SET_B, true},
      {"DATA-L", "8", false, false, "LSB", "19", SET_B, true},
      {"RTTY-U", "9", false, false, "USB", "10", SET_B, true},
      {"DATA-FM", "A", false, false, "FM", "03", {{"03", 16000}}, true},
      {"FM-N", "B", false, true, "FM", "02", {{"02", 9000}}, true},
      {"DATA-U", "C", false, false, "USB", "19", SET_B, true},
      {"AM-N", "D", false, true, "AM", "01", {{"01", 6000}}, true},
      {"PSK", "E", false, false, "USB", "19", SET_B, true},
      {"DATA-FM-N", "F", false, true, "FM", "02", {{"02", 9000}}, true},
      {"LSB", "1", false, false, "LSB", "14", SET_C, false},
      {"LSB-N", "1", true, true, "LSB", "07", SET_D, true},
      {"USB", "2", false, false, "USB", "14", SET_C, false},
      {"USB-N", "2", true, true, "USB", "07", SET_D, true},
      {"CW-U", "3", false, false, "USB", "16", SET_E, false},
      {"CW-U-N", "3", true, true, "USB", "10", SET_F, true},
      {"FM", "4", false, false, "FM", "02", {{"02", 16000}}, false},
      {"AM", "5", false, false, "AM", "04", {{"04", 9000}}, false},
      {"RTTY-L", "6", false, false, "LSB", "10", SET_E, false},
      {"RTTY-L-N", "6", true, true, "LSB", "06", SET_F, true},
      {"CW-L", "7", false, false, "LSB", "16", SET_E, false},
      {"CW-L-N", "7", true, true, "LSB", "10", SET_F, true},
      {"DATA-L", "8", false, false, "LSB", "10", SET_E, false},
      {"DATA-L-N", "8", true, true, "LSB", "06", SET_F, true},
      {"RTTY-U", "9", false, false, "USB", "10", SET_E, false},
      {"RTTY-U-N", "9", true, true, "USB", "06", SET_F, true},
      {"FM-N", "B", false, false, "FM", "01", {{"01", 9000}}, false},
      {"DATA-U", "C", false, false, "USB", "10", SET_E, false},
      {"DATA-U-N", "C", true, true, "USB", "06", SET_F, true},
      {"AM-N", "D", false, false, "AM", "03", {{"03", 6000}}, false},
  };
  const auto& modes = RADIO_MODES.get();
  // Checked before indexing so a table of another length stops here instead of reading past rows;
  // the copy has 35 entries.
  ASSERT_EQ(modes.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const RadioMode& mode = modes[i];
    // The trace numbers entries from 1 and names the mode, so a failed field points at its row.
    SCOPED_TRACE("entry " + std::to_string(i + 1) + " " + row.mode);
    EXPECT_EQ(mode.mode, row.mode);
    EXPECT_EQ(mode.mode_id, row.mode_id);
    EXPECT_EQ(mode.is_virtual, row.is_virtual);
    EXPECT_EQ(mode.is_narrow, row.is_narrow);
    EXPECT_EQ(mode.modulation, row.modulation);
    EXPECT_EQ(mode.default_bandwidth_id, row.default_bandwidth_id);
    EXPECT_EQ(mode.bandwidths, row.bandwidths);
    // Names ending in "-N" are found by their full name even with the flag off, as the true
    // returned for those rows shows.
    EXPECT_EQ(get_available_bandwidths(row.mode, false) == as_list(row.bandwidths), row.returned);
  }
}

TEST(ModeTable, LookupByNameAndNarrowFlag) {
  struct Case {
    const char* mode;
    bool narrow;
    BandwidthList expected;
  };
  // The narrow cases fit a lookup of the name with "-N" appended: "USB" narrow gives USB-N's
  // SET_D, "FM" narrow the first FM-N entry, while "PSK" and "FM-N" narrow find nothing and fall
  // back. Names match exactly, case and trailing spaces included.
  const std::vector<Case> cases = {
      {"USB", false, as_list(SET_A)},
      {"USB", true, as_list(SET_D)},
      {"CW-U", true, as_list(SET_F)},
      {"CW-U", false, as_list(SET_B)},
      {"FM", true, {{2, 9000}}},
      {"FM", false, {{3, 16000}}},
      {"DATA-FM", true, {{2, 9000}}},
      {"AM-N", false, {{1, 6000}}},
      // The radio's name for code F differs from the table's "DATA-FM-N".
      {"D-FM-N", false, FALLBACK},
      {"PSK", true, FALLBACK},
      {"FM-N", true, FALLBACK},
      {"UNK", false, FALLBACK},
      {"usb", false, FALLBACK},
      {"USB ", false, FALLBACK},
      {"", false, FALLBACK},
      {"", true, FALLBACK},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(get_available_bandwidths(c.mode, c.narrow), c.expected) << c.mode << (c.narrow ? " narrow" : "");
  }
  // The list is ordered by id, first 01 at 300 Hz and last 23 at 4000 Hz.
  EXPECT_EQ(get_available_bandwidths("USB", false).front(), (std::pair<std::uint8_t, std::uint32_t>{1, 300}));
  EXPECT_EQ(get_available_bandwidths("USB", false).back(), (std::pair<std::uint8_t, std::uint32_t>{23, 4000}));
}

// Builds one JSON entry with fixed fields and the given mode name and bandwidth object text; the
// field order matters to the helpers below that cut or replace text in it.
std::string entry(const std::string& mode, const std::string& bandwidths) {
  return R"({"mode": ")" + mode +
         R"(", "mode_id": "2", "is_virtual": false, "is_narrow": false, "modulation": "USB", )"
         R"("default_bandwidth_id": "01", "bandwidths": )" +
         bandwidths + "}";
}

TEST(ModeTable, KeysThatAreNoIdUpTo255AreLeftOut) {
  // Keys kept are decimal ids 0 to 255 with an optional leading plus and leading zeros, "+5" being
  // 5 and "007" being 7; "256", "x", "-1", "", "+" and "1 " are dropped.
  const auto modes = parse_radio_modes(
      "[" + entry("X", R"({"+5": 500, "256": 1, "x": 2, "-1": 3, "": 4, "+": 5, "007": 700, "255": 9, "0": 10, "1 ": 11})") +
      "," + entry("BAD", R"({"300": 1, "0x1": 2})") + "," + entry("NONE", "{}") + "]");
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(get_available_bandwidths(modes, "X", false), (BandwidthList{{0, 10}, {5, 500}, {7, 700}, {255, 9}}));
  // An entry found with no usable ids gives an empty list, not the fallback, which is kept for
  // names not found.
  EXPECT_EQ(get_available_bandwidths(modes, "BAD", false), BandwidthList{}) << "an entry without ids is no fallback";
  EXPECT_EQ(get_available_bandwidths(modes, "NONE", false), BandwidthList{});
  // "1", "01" and "+1" are one id: sorted by id, then by Hz.
  const auto same_id = parse_radio_modes("[" + entry("S", R"({"1": 30, "01": 20, "+1": 10})") + "]");
  // Sorted by id and then by Hz: the JSON order 30, 20, 10 comes out as 10, 20, 30.
  EXPECT_EQ(get_available_bandwidths(same_id, "S", false), (BandwidthList{{1, 10}, {1, 20}, {1, 30}}));
}

TEST(ModeTable, MalformedTableIsEmptyAndEveryLookupFallsBack) {
  const std::string good = entry("USB", R"({"01": 300})");
  // Cuts a field from its key through the following ", ", so it works only on a field followed by
  // another, such as "mode_id".
  auto without = [&](const std::string& field) {
    std::string text = good;
    const auto at = text.find(field);
    const auto comma = text.find(", ", at);
    return text.erase(at, comma + 2 - at);
  };
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    return text.replace(text.find(from), from.size(), to);
  };
  // Each text breaks one thing: empty input, an unclosed array, an object outside an array, a
  // non-object element, a missing required field, a wrong value type, or a width that is
  // fractional, negative, beyond 32 bits, quoted or not an object.
  const std::vector<std::string> broken = {
      "",
      "[" + good,
      good,
      "[" + good + ", 1]",
      "[" + without(R"("mode_id")") + "]",
      "[" + without(R"("is_virtual")") + "]",
      "[" + without(R"("default_bandwidth_id")") + "]",
      "[" + replaced(R"("is_narrow": false)", R"("is_narrow": "false")") + "]",
      "[" + replaced(R"("mode": "USB")", R"("mode": 2)") + "]",
      "[" + replaced(R"({"01": 300})", R"({"01": 300.5})") + "]",
      "[" + replaced(R"({"01": 300})", R"({"01": -1})") + "]",
      "[" + replaced(R"({"01": 300})", R"({"01": 4294967296})") + "]",
      "[" + replaced(R"({"01": 300})", R"({"01": "300"})") + "]",
      "[" + replaced(R"({"01": 300})", "[300]") + "]",
  };
  // One bad entry empties the whole table, so every lookup falls back, unlike the "BAD" entry
  // above whose name still matched.
  for (const auto& text : broken) {
    const auto modes = parse_radio_modes(text);
    EXPECT_TRUE(modes.empty()) << text;
    EXPECT_EQ(get_available_bandwidths(modes, "USB", false), FALLBACK) << text;
  }
  // Unknown keys are skipped whatever their value type.
  const auto extra = parse_radio_modes("[" + replaced(R"("mode": "USB")", R"("mode": "USB", "note": [1])") + "]");
  EXPECT_EQ(get_available_bandwidths(extra, "USB", false), (BandwidthList{{1, 300}})) << "other keys are ignored";
  // 4294967295, the largest 32-bit value, is accepted, one below the 4294967296 rejected in
  // broken.
  const auto largest = parse_radio_modes("[" + replaced(R"({"01": 300})", R"({"01": 4294967295})") + "]");
  EXPECT_EQ(get_available_bandwidths(largest, "USB", false), (BandwidthList{{1, 4294967295u}}));
}

}  // namespace
}  // namespace rigpanel::modes
