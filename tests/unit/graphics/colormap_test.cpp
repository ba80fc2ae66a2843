#include "graphics/colormap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace rigpanel::graphics {
namespace {

const std::vector<std::string> TEMPLATE_PALETTE = {"#000000", "#0000CC", "#00FFFF", "#00FF00", "#FFFF00", "#FF0000"};
constexpr Rgba BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Rgba RED{1.0f, 0.0f, 0.0f, 1.0f};

constexpr float c(int byte) { return static_cast<float>(byte) / 255.0f; }

struct HexCase {
  const char* text;
  Rgba expected;
};

TEST(ParseHexColor, TableOfTexts) {
  const std::vector<HexCase> cases = {
      {"#0000CC", {0, 0, c(0xCC), 1}},
      {"0000CC", {0, 0, c(0xCC), 1}},
      {"##FF0000", RED},
      {"#ff8001", {1, c(0x80), c(1), 1}},
      {"#00FF0080", {0, 1, 0, c(0x80)}},
      {"#00FF00zz", {0, 1, 0, 1}},             // a bad alpha pair is opaque
      {"#00FF0080FF", {0, 1, 0, 1}},           // ten characters: alpha is not read
      {"#00FF008", {0, 1, 0, 1}},              // seven characters: the seventh is ignored
      {"#GG11 1", {0, c(0x11), 0, 1}},         // each bad pair alone gives 0
      {"#+1-1 f", {0, 0, 0, 1}},               // signs and blanks are no digits
      {"#FFF", {1, 0, 0, 1}},                  // missing pairs give 0
      {"#F", {0, 0, 0, 1}},
      {"", {0, 0, 0, 1}},
      {"####", {0, 0, 0, 1}},
      {"#FF00FF#", {1, 0, 1, 1}},              // a hash sign after the digits is just an ignored character
      {"#\xC3\xA9\xC3\xA9" "0000", {0, 0, 0, 1}},  // two-byte characters are no digits
      {"#FFFFFF\xC3\xA9" "F", {1, 1, 1, 1}},       // eight characters but the alpha pair holds a two-byte one
      {"#\xC3\xA9" "FFFF" "\xC3\xA9" "80", {0, 1, 0, c(0x80)}},  // ten bytes but eight characters: alpha is read
      {"#11223344", {c(0x11), c(0x22), c(0x33), c(0x44)}},
      {"#1122334\x80", {c(0x11), c(0x22), c(0x33), 1}},  // a stray continuation byte is a character of its own
  };
  for (const HexCase& test : cases) {
    SCOPED_TRACE(std::string("text \"") + test.text + "\"");
    EXPECT_EQ(parse_hex_color(test.text), test.expected);
  }
}

TEST(ParseHexColor, NulAndHighBytesAreNotDigits) {
  EXPECT_EQ(parse_hex_color(std::string_view("\0\0FFFF", 6)), (Rgba{0, 1, 1, 1}));
  EXPECT_EQ(parse_hex_color("\xFF\xFF" "FFFF"), (Rgba{0, 1, 1, 1}));
}

TEST(ColormapLut, TemplatePaletteScalesFromWeakestToStrongest) {
  const ColormapLut lut = build_colormap_lut(TEMPLATE_PALETTE, 70.0f, 200.0f);
  for (int i = 200; i <= 255; ++i) EXPECT_EQ(lut[i], BLACK) << "byte " << i;
  for (int i = 0; i <= 70; ++i) EXPECT_EQ(lut[i], RED) << "byte " << i;
  EXPECT_EQ(lut[135], (Rgba{0.0f, 1.0f, 0.5f, 1.0f}));  // halfway between cyan and green
  // 199 lies just past black towards the second colour.
  EXPECT_GT(lut[199].b, 0.0f);
  EXPECT_LT(lut[199].b, 0.05f);
}

struct LutCase {
  const char* name;
  std::vector<std::string> palette;
  float vmin;
  float vmax;
  std::vector<std::pair<int, Rgba>> expected;  // byte -> colour
};

TEST(ColormapLut, EdgeCases) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Rgba blue{0, 0, 1, 1};
  const std::vector<LutCase> cases = {
      {"no colours", {}, 70, 200, {{0, BLACK}, {135, BLACK}, {255, BLACK}}},
      {"one colour", {"#0000FF80"}, 70, 200, {{0, {0, 0, 1, c(0x80)}}, {255, {0, 0, 1, c(0x80)}}}},
      {"one bad text", {"nonsense"}, 70, 200, {{0, BLACK}, {255, BLACK}}},
      {"equal bounds", {"#FF0000", "#0000FF"}, 100, 100, {{99, blue}, {100, blue}, {101, RED}}},
      {"reversed bounds", {"#FF0000", "#0000FF"}, 200, 70, {{0, RED}, {70, RED}, {200, blue}, {255, blue}}},
      {"NaN bound", {"#FF0000", "#0000FF"}, nan, 200, {{0, blue}, {255, blue}}},
      {"infinite bounds", {"#FF0000", "#0000FF"}, -inf, inf, {{0, blue}, {255, blue}}},
      {"whole byte range", {"#FF0000", "#0000FF"}, 0, 255, {{0, blue}, {255, RED}}},
      {"alpha blends too", {"#FF000000", "#FF0000FF"}, 0, 255, {{0, RED}, {255, {1, 0, 0, 0}}}},
  };
  for (const LutCase& test : cases) {
    SCOPED_TRACE(test.name);
    const ColormapLut lut = build_colormap_lut(test.palette, test.vmin, test.vmax);
    for (const auto& [byte, colour] : test.expected) EXPECT_EQ(lut[byte], colour) << "byte " << byte;
    for (const Rgba& entry : lut) {
      for (float channel : {entry.r, entry.g, entry.b, entry.a}) {
        ASSERT_TRUE(channel >= 0.0f && channel <= 1.0f) << channel;
      }
    }
  }
}

TEST(ColormapLut, LongPaletteStaysInsideIt) {
  std::vector<std::string> palette(100000, "#000000");
  palette.back() = "#FFFFFF";
  const ColormapLut lut = build_colormap_lut(palette, 0.0f, 255.0f);
  EXPECT_EQ(lut[0], (Rgba{1, 1, 1, 1}));
  EXPECT_EQ(lut[255], BLACK);
}

TEST(WaterfallReference, RotatesByTheHeadRowAndStoresUnorm8) {
  std::vector<std::uint8_t> ring(WATERFALL_RING_BYTES, 255);
  ring[999 * WATERFALL_WIDTH] = 0;  // first cell of ring row 999
  ring[0] = 135;                     // first cell of ring row 0
  const ColormapLut lut = build_colormap_lut(TEMPLATE_PALETTE, 70.0f, 200.0f);
  const auto pixels = waterfall_reference_pixels(ring, 999, lut);
  ASSERT_EQ(pixels.size(), WATERFALL_RING_BYTES * 4);
  const std::size_t line = std::size_t{WATERFALL_WIDTH} * 4;
  EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 8)),
            (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 255}));
  EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin() + line, pixels.begin() + line + 4)),
            (std::vector<std::uint8_t>{0, 255, 128, 255}));
  EXPECT_EQ(unorm8(0.5f), 128);
  EXPECT_EQ(unorm8(-1.0f), 0);
  EXPECT_EQ(unorm8(2.0f), 255);
  EXPECT_EQ(unorm8(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace rigpanel::graphics
