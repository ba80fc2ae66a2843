/*
 * Checks the settings template text and AppSettings::deserialize. The DefaultConfig tests fix the
 * template's layout (line count, section rules in order, each key line after its comment). They
 * also check that parsing the template gives the same record as a default-constructed AppSettings.
 * The Deserialize tests build their inputs from REQUIRED_KEYS through with() and without(), then
 * check either the loaded record or the error's message and whether the error carries a line. Each
 * parameterised suite names its generated tests after the case's name field, which PrintTo also
 * prints.
 */
#include "settings/settings.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "unit/settings/settings_files.h"

namespace rigpanel::settings {
namespace {

using test::REQUIRED_KEYS;

// REQUIRED_KEYS with the line of `key` replaced by `line` (appended when the key is not there).
std::string with(const std::string& key, const std::string& line) {
  std::string text = REQUIRED_KEYS;
  // The key must be followed by " = " and, by the next check, must start a line; a key found only
  // inside another line counts as absent.
  const auto at = text.find(key + " = ");
  if (at == std::string::npos || (at != 0 && text[at - 1] != '\n')) {
    // Absent keys are appended. For example, iaru_region is not in REQUIRED_KEYS, so
    // with("iaru_region", ...) adds it, which lets with() also add optional keys.
    return text + line + "\n";
  }
  // REQUIRED_KEYS ends with a line feed, so a line feed is always found after the key. The
  // replacement covers only the text before it, so that line feed stays after `line`.
  const auto end = text.find('\n', at);
  return text.replace(at, end - at, line);
}

// The key's line becomes a comment, so the key is absent while the line count stays the same.
std::string without(const std::string& key) { return with(key, "# " + key + " removed"); }

TEST(DefaultConfig, Has146LinesEachEndedByALineFeed) {
  ASSERT_FALSE(DEFAULT_CONFIG.empty());
  EXPECT_EQ(DEFAULT_CONFIG.back(), '\n');
  // 146 line feeds with one at the very end means 146 complete lines; the check for carriage
  // returns below keeps the endings LF only.
  EXPECT_EQ(std::count(DEFAULT_CONFIG.begin(), DEFAULT_CONFIG.end(), '\n'), 146);
  EXPECT_EQ(DEFAULT_CONFIG.find('\r'), std::string_view::npos);
  EXPECT_TRUE(DEFAULT_CONFIG.starts_with("# Rigpanel Configuration File\n"));
  EXPECT_TRUE(DEFAULT_CONFIG.ends_with("\nquick_memories = []\n"));
}

TEST(DefaultConfig, HasTheNineSectionsInOrderWithTheirRules) {
  // A rule is "# " and 42 equals signs; each title must sit between two rules on consecutive
  // lines.
  const std::string rule = "# " + std::string(42, '=') + "\n";
  const char* titles[] = {"GENERAL CONFIGURATION",
                          "CAT AND SPI CONNECTION CONFIGURATION",
                          "CAT INITIALIZATION MACROS",
                          "USER INTERFACE (UI) CONFIGURATION",
                          "DIGITAL SIGNAL PROCESSING CONFIGURATION",
                          "TOP SPECTRUM COLORS AND RANGES",
                          "MAIN WATERFALL (RF) COLORS AND RANGES",
                          "AUDIO WATERFALL (AF) COLORS AND RANGES",
                          "QUICK MEMORIES"};
  size_t from = 0;
  for (const char* title : titles) {
    // Searching from just past the previous match makes the test fail if a section appears before
    // the one listed ahead of it.
    const auto at = DEFAULT_CONFIG.find(rule + "# " + title + "\n" + rule, from);
    ASSERT_NE(at, std::string_view::npos) << title;
    from = at + 1;
  }
}

// Each line feed ends one entry, stored without the feed; text ending in a line feed therefore
// gives no empty last entry.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Every line of the template that is neither a comment nor empty, in file order: the key lines
// with their exact values, and the palette as one colour per line, each with its comment.
TEST(DefaultConfig, KeyLinesInOrderEachAfterItsComment) {
  // Palette lines appear cut just after the '#' that opens their comment, because the loop below
  // keeps only that much of each colour line.
  const std::vector<std::string> expected = {
      "iaru_region = 1",
      "console_level = \"INFO\"",
      "cat1_port = \"/dev/ttyUSB0\"",
      "cat1_baudrate = 38400",
      "cat2_port = \"/dev/ttyUSB1\"",
      "cat2_baudrate = 4800",
      "spi_description = \"FT4222 A\"",
      "cat1_poll_ms = 15",
      "cat_init_delay_ms = 100",
      "cat_init_macro_1 = \"EX0301261;SS0640000;SS0560000;SS04+00.0;SS0010000;\"",
      "cat_init_macro_2 = \"AG0;RG0;SQ0;MG;PC;\"",
      "cat_init_macro_3 = \"RL0;NR0;NA0;NB0;BC0;SH0;GT0;RA0;PA0;\"",
      "cat_init_macro_4 = \"\"",
      "cat_init_macro_5 = \"\"",
      "ui_target_fps = 15",
      "ui_spectrum_ratio = 0.3",
      "ui_band_format = \"meters\"",
      "dsp_attack_speed = 18.0",
      "dsp_decay_speed = 2.5",
      "dsp_visual_squelch = 0.02",
      "dsp_crop_start = 10",
      "dsp_crop_end = 842",
      "spectrum_vmin = 70.0",
      "spectrum_vmax = 180.0",
      "spectrum_line_hex = \"#00FF00\"",
      "spectrum_fill_hex = \"#00FF323C\"",
      "waterfall_vmin = 70.0",
      "waterfall_vmax = 200.0",
      "waterfall_palette_hex = [",
      "\"#000000\", #",
      "\"#0000CC\", #",
      "\"#00FFFF\", #",
      "\"#00FF00\", #",
      "\"#FFFF00\", #",
      "\"#FF0000\", #",
      "]",
      "af_waterfall_vmin = 170.0",
      "af_waterfall_vmax = 255.0",
      "quick_memories = []",
  };
  const auto lines = lines_of(DEFAULT_CONFIG);
  // The header is exactly two comment lines: the title, a second comment line, then a line that is
  // not a comment.
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[0], "# Rigpanel Configuration File");
  EXPECT_TRUE(lines[1].starts_with("# ")) << lines[1];
  EXPECT_FALSE(lines[2].starts_with("#")) << "two header lines";

  std::vector<std::string> values;
  std::vector<size_t> macro_lines;
  // Set by a line ending in "= [" and cleared by the closing "]", which skips the colour branch
  // and is handled like a key line.
  bool in_palette = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    if (line.empty() || line.starts_with("#")) {
      continue;
    }
    if (in_palette && line != "]") {
      // A colour line: indented, the colour, then a comment naming it.
      const auto text = line.substr(line.find_first_not_of(' '));
      // Keeps the first 12 characters, the length of "\"#000000\", #", so the colour's name after
      // the '#' drops out of the comparison. The next check requires at least two more characters
      // after those 12.
      values.push_back(text.substr(0, std::min(text.size(), std::string("\"#000000\", #").size())));
      EXPECT_GT(text.size(), values.back().size() + 1) << line;
      continue;
    }
    in_palette = line.ends_with("= [");
    values.push_back(line);
    if (line != "]") {
      // The quick-memory key stands one blank line below its comment block with the example.
      size_t above = i - 1;
      while (above > 0 && lines[above].empty() && line.starts_with("quick_memories")) {
        --above;
      }
      EXPECT_TRUE(lines[above].starts_with("# ")) << "no comment line before " << line;
    }
    if (line.starts_with("cat_init_macro_")) {
      macro_lines.push_back(i);
    }
  }
  EXPECT_EQ(values, expected);
  // The five macros stand as consecutive pairs of comment and key.
  ASSERT_EQ(macro_lines.size(), 5U);
  // Five macros on every second line: if the first macro is at index 40, the fifth is at 48, with
  // one comment line before each.
  EXPECT_EQ(macro_lines.back() - macro_lines.front(), 8U);
}

TEST(DefaultConfig, ParsesToTheTemplateValues) {
  // The F suffixes give the single-precision values these fields hold, which the SinglePrecision
  // case also checks.
  const AppSettings expected{
      .iaru_region = 1,
      .console_level = "INFO",
      .cat1_port = "/dev/ttyUSB0",
      .cat1_baudrate = 38400,
      .cat2_port = "/dev/ttyUSB1",
      .cat2_baudrate = 4800,
      .spi_description = "FT4222 A",
      .cat1_poll_ms = 15,
      .cat_init_delay_ms = 100,
      .cat_init_macro_1 = "EX0301261;SS0640000;SS0560000;SS04+00.0;SS0010000;",
      .cat_init_macro_2 = "AG0;RG0;SQ0;MG;PC;",
      .cat_init_macro_3 = "RL0;NR0;NA0;NB0;BC0;SH0;GT0;RA0;PA0;",
      .cat_init_macro_4 = "",
      .cat_init_macro_5 = "",
      .ui_target_fps = 15,
      .ui_spectrum_ratio = 0.3F,
      .ui_band_format = "meters",
      .dsp_attack_speed = 18.0F,
      .dsp_decay_speed = 2.5F,
      .dsp_visual_squelch = 0.02F,
      .dsp_crop_start = 10,
      .dsp_crop_end = 842,
      .spectrum_vmin = 70.0F,
      .spectrum_vmax = 180.0F,
      .spectrum_line_hex = "#00FF00",
      .spectrum_fill_hex = "#00FF323C",
      .waterfall_vmin = 70.0F,
      .waterfall_vmax = 200.0F,
      .waterfall_palette_hex = {"#000000", "#0000CC", "#00FFFF", "#00FF00", "#FFFF00", "#FF0000"},
      .af_waterfall_vmin = 170.0F,
      .af_waterfall_vmax = 255.0F,
      .quick_memories = {},
  };
  const auto parsed = AppSettings::deserialize(DEFAULT_CONFIG);
  ASSERT_TRUE(parsed) << parsed.error().describe();
  EXPECT_EQ(parsed.value(), expected);
  // The record's own defaults are the template's: the loader starts from them for absent keys.
  EXPECT_EQ(AppSettings{}, expected);
}

TEST(Deserialize, RequiredKeysAloneGiveTheMissingKeyValues) {
  // REQUIRED_KEYS lacks iaru_region, console_level, cat_init_delay_ms, the five macros and
  // quick_memories, so these take the loader's missing-key values.
  const auto parsed = AppSettings::deserialize(REQUIRED_KEYS);
  ASSERT_TRUE(parsed) << parsed.error().describe();
  const auto& s = parsed.value();
  EXPECT_EQ(s.iaru_region, 1);
  EXPECT_EQ(s.console_level, "INFO");
  EXPECT_EQ(s.cat_init_delay_ms, 100U);
  EXPECT_EQ(s.cat_init_macro_1, "SS0640000;SS0560000;SS04+00.0;SS0010000;");
  EXPECT_EQ(s.cat_init_macro_2, "AG0;RG0;SQ0;MG;PC;");
  EXPECT_EQ(s.cat_init_macro_3, "RL0;NR0;NA0;NB0;BC0;SH0;GT0;RA0;PA0;");
  EXPECT_EQ(s.cat_init_macro_4, "");
  EXPECT_EQ(s.cat_init_macro_5, "");
  EXPECT_TRUE(s.quick_memories.empty());
  // Everything else is what the file says, here the template's values.
  AppSettings expected;
  // The missing-key value of cat_init_macro_1 differs from the record's default, so it is copied
  // over before the whole record is compared with the defaults.
  expected.cat_init_macro_1 = s.cat_init_macro_1;
  EXPECT_EQ(s, expected);
}

// A case that must load: its TOML text, and a check run on the loaded record.
struct LoadsCase {
  const char* name;
  std::string text;
  std::function<void(const AppSettings&)> check;
  friend void PrintTo(const LoadsCase& c, std::ostream* os) { *os << c.name; }
};

class DeserializeLoads : public testing::TestWithParam<LoadsCase> {};

TEST_P(DeserializeLoads, Loads) {
  const auto parsed = AppSettings::deserialize(GetParam().text);
  ASSERT_TRUE(parsed) << parsed.error().describe();
  GetParam().check(parsed.value());
}

// Position 1, frequency 7100000, mode "LSB", in the field order that the inline-table case spells
// out by key.
const QuickMemory LSB_1{1, 7100000, "LSB"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DeserializeLoads,
    testing::Values(
        LoadsCase{"IntegerForFloatIsConverted", with("spectrum_vmin", "spectrum_vmin = 70"),
                  [](const AppSettings& s) { EXPECT_EQ(s.spectrum_vmin, 70.0F); }},
        // 2^54 + 2^30 + 1 lies just above the midpoint of two floats; rounding via double lands on 2^54.
        LoadsCase{"IntegerForFloatRoundsToTheNearestFloat", with("spectrum_vmin", "spectrum_vmin = 18014399583223809"),
                  [](const AppSettings& s) { EXPECT_EQ(s.spectrum_vmin, 0x1.000002p54F); }},
        LoadsCase{"SinglePrecision", REQUIRED_KEYS,
                  [](const AppSettings& s) { EXPECT_EQ(s.ui_spectrum_ratio, 0.3F); }},
        LoadsCase{"FloatBeyondF32IsInfinite", with("spectrum_vmax", "spectrum_vmax = -1e300"),
                  [](const AppSettings& s) { EXPECT_EQ(s.spectrum_vmax, -std::numeric_limits<float>::infinity()); }},
        LoadsCase{"FloatJustAboveF32MaxRoundsToMax", with("spectrum_vmax", "spectrum_vmax = 3.4028235e38"),
                  [](const AppSettings& s) { EXPECT_EQ(s.spectrum_vmax, std::numeric_limits<float>::max()); }},
        LoadsCase{"RangeEnds",
                  with("iaru_region", "iaru_region = 255") + "cat_init_delay_ms = 0\n",
                  [](const AppSettings& s) {
                    // The error cases cite 0 to 255 for iaru_region, so 255 is its top.
                    // cat_init_delay_ms is not in REQUIRED_KEYS, so it is appended to test its
                    // lower end, 0.
                    EXPECT_EQ(s.iaru_region, 255);
                    EXPECT_EQ(s.cat_init_delay_ms, 0U);
                  }},
        LoadsCase{"LargestU32", with("cat1_baudrate", "cat1_baudrate = 4294967295"),
                  [](const AppSettings& s) { EXPECT_EQ(s.cat1_baudrate, 4294967295U); }},
        LoadsCase{"LargestTomlIntegerForU64", with("dsp_crop_end", "dsp_crop_end = 9223372036854775807"),
                  [](const AppSettings& s) { EXPECT_EQ(s.dsp_crop_end, 9223372036854775807ULL); }},
        LoadsCase{"HexIntegerIsAnInteger", with("ui_target_fps", "ui_target_fps = 0x1E"),
                  [](const AppSettings& s) { EXPECT_EQ(s.ui_target_fps, 30U); }},
        LoadsCase{"UnknownKeysAndTablesAreIgnored", "extra = 5\n" + REQUIRED_KEYS + "[other]\nkey = \"x\"\n",
                  [](const AppSettings& s) {
                    // Unknown top-level keys and tables leave every field as REQUIRED_KEYS alone
                    // sets it.
                    AppSettings expected;
                    expected.cat_init_macro_1 = s.cat_init_macro_1;
                    EXPECT_EQ(s, expected);
                  }},
        LoadsCase{"NulInsideAStringIsKept", with("cat1_port", R"(cat1_port = "/dev/tty\u0000X")"),
                  [](const AppSettings& s) { EXPECT_EQ(s.cat1_port, std::string("/dev/tty\0X", 10)); }},
        LoadsCase{"EmptyPaletteLoads", with("waterfall_palette_hex", "waterfall_palette_hex = []"),
                  [](const AppSettings& s) { EXPECT_TRUE(s.waterfall_palette_hex.empty()); }},
        LoadsCase{"ByteOrderMark", "\xEF\xBB\xBF" + REQUIRED_KEYS,
                  [](const AppSettings& s) { EXPECT_EQ(s.cat1_port, "/dev/ttyUSB0"); }},
        LoadsCase{"InlineTables",
                  REQUIRED_KEYS + R"(quick_memories = [{ position = 1, frequency = 7100000, mode = "LSB" }, )" +
                      R"({ mode = "USB", frequency = 14074000, position = 6, note = "ignored" }])" + "\n",
                  [](const AppSettings& s) {
                    // Keys of an inline table may come in any order, and the unknown note key is
                    // dropped.
                    EXPECT_EQ(s.quick_memories, (std::vector<QuickMemory>{LSB_1, {6, 14074000, "USB"}}));
                  }},
        LoadsCase{"ArrayOfTables",
                  REQUIRED_KEYS + "[[quick_memories]]\nposition = 1\nfrequency = 7100000\nmode = \"LSB\"\n" +
                      "[[quick_memories]]\nposition = 11\nfrequency = 0\nmode = \"\"\n",
                  [](const AppSettings& s) {
                    // Frequency 0 and an empty mode are both accepted for a memory given as a
                    // table.
                    EXPECT_EQ(s.quick_memories, (std::vector<QuickMemory>{LSB_1, {11, 0, ""}}));
                  }},
        LoadsCase{"PositionalArrayIgnoresExtraElements",
                  REQUIRED_KEYS + R"(quick_memories = [[1, 7100000, "LSB", "extra"]])" + "\n",
                  [](const AppSettings& s) { EXPECT_EQ(s.quick_memories, std::vector<QuickMemory>{LSB_1}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A case that must fail. An empty message matches any reason, since finding an empty string
// returns 0.
struct UnusableCase {
  const char* name;
  std::string text;
  const char* message;  // part of the reason
  bool located;         // the reason carries a line and column
  friend void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }
};

class DeserializeUnusable : public testing::TestWithParam<UnusableCase> {};

TEST_P(DeserializeUnusable, GivesTheReason) {
  const auto parsed = AppSettings::deserialize(GetParam().text);
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.error().message.find(GetParam().message), std::string::npos) << parsed.error().message;
  // Errors with no place, such as a missing required key, leave line at 0.
  EXPECT_EQ(parsed.error().line != 0, GetParam().located) << parsed.error().describe();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeserializeUnusable,
    testing::Values(
        UnusableCase{"FloatForInteger", with("cat1_poll_ms", "cat1_poll_ms = 15.0"), "\"cat1_poll_ms\" must be an integer", true},
        UnusableCase{"U8TooLarge", with("iaru_region", "iaru_region = 256"), "from 0 to 255", true},
        UnusableCase{"U32Negative", with("cat1_baudrate", "cat1_baudrate = -1"), "from 0 to 4294967295", true},
        UnusableCase{"U32TooLarge", with("cat1_baudrate", "cat1_baudrate = 4294967296"), "from 0 to 4294967295", true},
        UnusableCase{"U64Negative", with("dsp_crop_end", "dsp_crop_end = -1"), "\"dsp_crop_end\"", true},
        UnusableCase{"IntegerBeyondToml", with("dsp_crop_end", "dsp_crop_end = 9223372036854775808"), "", true},
        UnusableCase{"StringForInteger", with("ui_target_fps", "ui_target_fps = \"15\""), "must be an integer", true},
        UnusableCase{"StringForFloat", with("ui_spectrum_ratio", "ui_spectrum_ratio = \"0.3\""), "must be a number", true},
        UnusableCase{"BoolForFloat", with("dsp_decay_speed", "dsp_decay_speed = true"), "must be a number", true},
        UnusableCase{"IntegerForString", with("cat1_port", "cat1_port = 5"), "\"cat1_port\" must be a string", true},
        UnusableCase{"OptionalKeyOfWrongType", "console_level = 1\n" + REQUIRED_KEYS, "\"console_level\" must be a string", true},
        UnusableCase{"PaletteNumber", with("waterfall_palette_hex", "waterfall_palette_hex = [\"#000000\", 5]"), "strings only", true},
        UnusableCase{"PaletteString", with("waterfall_palette_hex", "waterfall_palette_hex = \"#000000\""), "array of strings", true},
        UnusableCase{"RequiredKeyMissing", without("cat1_poll_ms"), "required key \"cat1_poll_ms\" is missing", false},
        UnusableCase{"EmptyText", "", "required key \"cat1_port\" is missing", false},
        UnusableCase{"QuickMemoriesTable", REQUIRED_KEYS + "[quick_memories]\nposition = 1\n", "must be an array", true},
        UnusableCase{"QuickMemoryString", REQUIRED_KEYS + "quick_memories = [\"LSB\"]\n", "quick memory 1 must be a table or an array", true},
        UnusableCase{"PositionalArrayTooShort", REQUIRED_KEYS + "quick_memories = [[1, 7100000]]\n", "position, frequency and mode", true},
        UnusableCase{"PositionalArrayWrongOrder", REQUIRED_KEYS + "quick_memories = [[\"LSB\", 1, 7100000]]\n", "position", true},
        UnusableCase{"QuickMemoryWithoutMode", REQUIRED_KEYS + "quick_memories = [{ position = 1, frequency = 7100000 }]\n", "has no \"mode\"", true},
        UnusableCase{"PositionTooLarge", REQUIRED_KEYS + "quick_memories = [{ position = 256, frequency = 1, mode = \"\" }]\n", "\"position\" must be an integer from 0 to 255", true},
        UnusableCase{"FrequencyNegative", REQUIRED_KEYS + "[[quick_memories]]\nposition = 1\nfrequency = -7100000\nmode = \"LSB\"\n", "quick memory 1 \"frequency\"", true},
        UnusableCase{"SecondMemoryBroken", REQUIRED_KEYS + "quick_memories = [[1, 2, \"A\"], [2, 3.5, \"B\"]]\n", "quick memory 2 frequency", true},
        UnusableCase{"DuplicateKey", REQUIRED_KEYS + "cat1_port = \"/dev/ttyUSB2\"\n", "", true},
        UnusableCase{"SyntaxError", with("cat1_port", "cat1_port = /dev/ttyUSB0"), "", true},
        UnusableCase{"InvalidUtf8InAComment", "# caf\xE9\n" + REQUIRED_KEYS, "utf-8", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Deserialize, SyntaxErrorNamesItsPlace) {
  // The doubled '=' on the second line is the error, so line is 2 and describe() opens with the
  // line and then the column.
  const auto parsed = AppSettings::deserialize("a = 1\nb = = 2\n");
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().line, 2U);
  EXPECT_TRUE(parsed.error().describe().starts_with("line 2, column ")) << parsed.error().describe();
}

}  // namespace
}  // namespace rigpanel::settings
