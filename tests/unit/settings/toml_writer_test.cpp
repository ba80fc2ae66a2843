/*
 * Tests the TOML text writers. toml_float prints a float's widened double, and toml_string quotes,
 * escapes and repairs ill-formed UTF-8. quick_memories_inline_value builds the one-line array, and
 * serialize_fallback writes a whole record. The fallback output lists every key in template order,
 * puts memories either inline or as tables at the end, and must load back into an equal record.
 */
#include "settings/toml_writer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace rigpanel::settings {
namespace {

// Each float is widened to double and printed as the shortest text giving that double back, so
// 0.3F shows its float error. Integral values get ".0", large ones switch to an exponent, and
// infinities print as inf.
TEST(TomlFloat, ShortestTextOfTheWidenedValue) {
  const std::pair<float, const char*> cases[] = {
      {0.3F, "0.30000001192092896"}, {18.0F, "18.0"}, {2.5F, "2.5"},       {0.02F, "0.019999999552965164"},
      {70.0F, "70.0"},               {-0.0F, "-0.0"}, {0.0F, "0.0"},       {0x1p60F, "1.152921504606847e+18"},
      {-5.0F, "-5.0"},               {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(toml_float(value), text) << value;
  }
}

TEST(TomlString, EscapesWhatTomlForbidsAndRepairsBrokenUtf8) {
  const std::pair<std::string, const char*> cases[] = {
      {"LSB", R"("LSB")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nfeed\ttab\r", R"("line\nfeed\ttab\r")"},
      {std::string("nul\0x\x7F\x1B", 7), R"("nul\u0000x\u007F\u001B")"},
      {"caf\xC3\xA9 \xF0\x9F\x93\xBB", "\"caf\xC3\xA9 \xF0\x9F\x93\xBB\""},
      {"bad\xFF", "\"bad\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},  // overlong "/"
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // a surrogate
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(toml_string(text), expected);
  }
}

TEST(QuickMemoriesInlineValue, PrimaryFormSpacing) {
  // Entries are separated by ", " and each table has one space inside its braces; no memories give
  // [].
  EXPECT_EQ(quick_memories_inline_value({}), "[]");
  EXPECT_EQ(quick_memories_inline_value({{1, 7100000, "LSB"}}), R"([{ position = 1, frequency = 7100000, mode = "LSB" }])");
  EXPECT_EQ(quick_memories_inline_value({{1, 7100000, "LSB"}, {6, 14074000, "USB"}}),
            R"([{ position = 1, frequency = 7100000, mode = "LSB" }, { position = 6, frequency = 14074000, mode = "USB" }])");
}

// Every field in template order with no comments, floats in their widened text; each test adds its
// own quick_memories part.
const char* const TEMPLATE_FALLBACK_HEAD = R"(iaru_region = 1
console_level = "INFO"
cat1_port = "/dev/ttyUSB0"
cat1_baudrate = 38400
cat2_port = "/dev/ttyUSB1"
cat2_baudrate = 4800
spi_description = "FT4222 A"
cat1_poll_ms = 15
cat_init_delay_ms = 100
cat_init_macro_1 = "EX0301261;SS0640000;SS0560000;SS04+00.0;SS0010000;"
cat_init_macro_2 = "AG0;RG0;SQ0;MG;PC;"
cat_init_macro_3 = "RL0;NR0;NA0;NB0;BC0;SH0;GT0;RA0;PA0;"
cat_init_macro_4 = ""
cat_init_macro_5 = ""
ui_target_fps = 15
ui_spectrum_ratio = 0.30000001192092896
ui_band_format = "meters"
dsp_attack_speed = 18.0
dsp_decay_speed = 2.5
dsp_visual_squelch = 0.019999999552965164
dsp_crop_start = 10
dsp_crop_end = 842
spectrum_vmin = 70.0
spectrum_vmax = 180.0
spectrum_line_hex = "#00FF00"
spectrum_fill_hex = "#00FF323C"
waterfall_vmin = 70.0
waterfall_vmax = 200.0
waterfall_palette_hex = ["#000000", "#0000CC", "#00FFFF", "#00FF00", "#FFFF00", "#FF0000"]
af_waterfall_vmin = 170.0
af_waterfall_vmax = 255.0
)";

TEST(SerializeFallback, EmptyListStandsAmongTheKeys) {
  // With no memories, the inline empty array ends the key lines.
  EXPECT_EQ(serialize_fallback(AppSettings{}), std::string(TEMPLATE_FALLBACK_HEAD) + "quick_memories = []\n");
}

TEST(SerializeFallback, MemoriesBecomeTablesAtTheEnd) {
  AppSettings settings;
  settings.quick_memories = {{1, 7100000, "LSB"}, {6, 14074000, "USB"}};
  // Memories are written as [[quick_memories]] tables, each after a blank line, and no inline
  // quick_memories line appears.
  EXPECT_EQ(serialize_fallback(settings), std::string(TEMPLATE_FALLBACK_HEAD) +
                                              "\n[[quick_memories]]\nposition = 1\nfrequency = 7100000\nmode = \"LSB\"\n"
                                              "\n[[quick_memories]]\nposition = 6\nfrequency = 14074000\nmode = \"USB\"\n");
}

TEST(SerializeFallback, ReadsBackBitForBit) {
  AppSettings settings;
  settings.console_level = "a \"quoted\"\nvalue\\";
  settings.cat1_port = std::string("/dev/tty\0X", 10);
  settings.ui_spectrum_ratio = 0.1F;
  settings.dsp_decay_speed = std::numeric_limits<float>::denorm_min();
  settings.spectrum_vmax = std::numeric_limits<float>::max();
  settings.waterfall_vmin = -std::numeric_limits<float>::infinity();
  settings.dsp_crop_end = 9223372036854775807ULL;
  settings.waterfall_palette_hex = {};
  settings.quick_memories = {{0, 4294967295U, ""}, {255, 1, "D-FM-N"}};
  // Edge values for each kind of field must survive writing and loading unchanged. These include
  // escapes, an embedded NUL, a denormal, the float maximum, negative infinity, the largest TOML
  // integer and an empty palette. Memories with positions 0 and 255 and frequency 4294967295 are
  // included too.
  const auto parsed = AppSettings::deserialize(serialize_fallback(settings));
  ASSERT_TRUE(parsed) << parsed.error().describe();
  EXPECT_EQ(parsed.value(), settings);
}

}  // namespace
}  // namespace rigpanel::settings
