#include "ui/left/audio_scope.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/ui/harness.h"
#include "ui/left/style.h"

namespace rigpanel::ui {
namespace {

constexpr float VMIN = 170.0f;  // the template's scale
constexpr float VMAX = 255.0f;

TEST(AfLevel, MapsByteScaleToTheStrengthWindow) {
  const struct {
    float b, vmin, vmax, level;
  } cases[] = {
      {0, VMIN, VMAX, 1.0f},    {85, VMIN, VMAX, 0.0f},       {255, VMIN, VMAX, 0.0f},
      {64, VMIN, VMAX, 21.0f / 85.0f}, {42.5f, VMIN, VMAX, 0.5f}, {200, VMIN, VMAX, 0.0f},
      {0, 0, 510, 0.5f},        {-10, VMIN, VMAX, 1.0f},      // beyond the ends: clamped
      {100, 150, 150, 1.0f},    {110, 150, 150, 0.0f},        // no width: a step at vmin
      {100, 200, 100, 0.0f},    {std::nanf(""), VMIN, VMAX, 0.0f}, {0, std::nanf(""), VMAX, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(af_level(c.b, c.vmin, c.vmax), c.level, 1e-6) << c.b << " " << c.vmin;
}

TEST(AfColourTable, BlueThroughLightBlueToWhite) {
  const AfColourTable t = af_colour_table(VMIN, VMAX);
  EXPECT_EQ(t[0], rgb(255, 255, 255));
  EXPECT_EQ(t[255], rgb(0, 0, 80));
  for (int b = 85; b < 256; ++b) EXPECT_EQ(t[b], rgb(0, 0, 80)) << b;
  EXPECT_EQ(t[64], rgb(0, 74, 166));
  // Level 0.5 gives (0,150,255) from the upper branch; just below it comes from the lower one.
  const AfColourTable half = af_colour_table(0.0f, 254.0f);
  EXPECT_EQ(half[128], rgb(0, 150, 255));
  EXPECT_EQ(half[129], rgb(0, 148, 253));
  // Every entry is opaque, whatever the scale.
  for (const Color32& c : af_colour_table(std::nanf(""), INFINITY)) EXPECT_EQ(c.a, 255);
}

TEST(AfWaterfallImage, NewestRowOnTopAndBlackBelow) {
  AfColourTable table{};
  for (int b = 0; b < 256; ++b) table[b] = rgb(static_cast<std::uint8_t>(b), 7, 9);
  std::deque<AfRow> rows;
  for (int r = 0; r < 10; ++r) {
    AfRow row;
    for (int x = 0; x < AF_IMAGE_WIDTH; ++x) row[x] = static_cast<std::uint8_t>(r * 20 + x % 3);
    rows.push_front(row);  // the newest (r = 9) ends up at the front
  }
  const std::vector<std::uint8_t> image = af_waterfall_image(rows, table);
  ASSERT_EQ(image.size(), 192u * 75u * 4u);
  auto px = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * AF_IMAGE_WIDTH + x) * 4;
    return Color32{image[i], image[i + 1], image[i + 2], image[i + 3]};
  };
  EXPECT_EQ(px(0, 0), rgb(180, 7, 9));
  EXPECT_EQ(px(191, 0), rgb(180 + 191 % 3, 7, 9));
  EXPECT_EQ(px(4, 9), rgb(1, 7, 9));
  for (int y = 10; y < AF_IMAGE_HEIGHT; ++y) {
    for (int x = 0; x < AF_IMAGE_WIDTH; x += 37) EXPECT_EQ(px(x, y), rgb(0, 0, 0)) << x << "," << y;
  }
  // More rows than the image holds: only the first 75 show.
  std::deque<AfRow> many(80, AfRow{});
  many.back().fill(200);
  const std::vector<std::uint8_t> full = af_waterfall_image(many, table);
  EXPECT_EQ(full[(74u * AF_IMAGE_WIDTH) * 4], 0);
}

TEST(AfGeometry, TraceAndSpectrumPoints) {
  const ImVec2 min(10, 100), max(408, 181);  // 398 x 81
  EXPECT_FLOAT_EQ(af_trace_point(0, 0, min, max).y, 100.0f);            // top edge
  EXPECT_FLOAT_EQ(af_trace_point(0, 128, min, max).y, 140.5f);          // middle line
  EXPECT_FLOAT_EQ(af_trace_point(0, 255, min, max).y, 181.0f - 81.0f / 256.0f);
  EXPECT_FLOAT_EQ(af_trace_point(0, 128, min, max).x, 10.0f);
  EXPECT_FLOAT_EQ(af_trace_point(394, 128, min, max).x, 408.0f);
  EXPECT_FLOAT_EQ(af_trace_point(197, 128, min, max).x, 209.0f);

  const ImVec2 fmax(408, 312);
  EXPECT_FLOAT_EQ(af_spectrum_point(0, 0.0f, min, fmax).y, 160.0f);  // on the base line
  EXPECT_FLOAT_EQ(af_spectrum_point(0, 1.0f, min, fmax).y, 100.0f);  // the band's top
  EXPECT_FLOAT_EQ(af_spectrum_point(191, 0.5f, min, fmax).x, 408.0f);
  EXPECT_FLOAT_EQ(af_spectrum_point(191, 0.5f, min, fmax).y, 130.0f);
}

// The painters on a headless frame: what lands on the draw list.
TEST(AfPainting, StartPictureAndMeshShape) {
  test::UiHarness h;
  std::array<std::uint8_t, 400> waveform;
  waveform.fill(128);
  std::array<float, 192> smoothed;
  smoothed.fill(255.0f);
  std::deque<AfRow> rows;
  const ImVec2 scope_min(10, 100), scope_max(408, 181), fft_min(10, 200), fft_max(408, 412);
  h.frame([&] {
    const Painter p(ImGui::GetWindowDrawList());
    paint_af_scope(p, scope_min, scope_max, waveform);
    paint_af_fft(p, fft_min, fft_max, smoothed, rows, VMIN, VMAX, nullptr);
    paint_af_axis(p, h.fonts().get(FontFamily::Proportional, 12.0f), ImVec2(10, 414), ImVec2(408, 426));
  });
  namespace style = left_panel_style;
  // A flat green trace through the middle.
  const auto trace = test::painted_bounds(h.draw_data(), test::packed(style::AF_TRACE));
  ASSERT_TRUE(trace);
  EXPECT_NEAR(trace->min.y, 140.0f, 0.001f);  // 1 pt wide about 140.5
  EXPECT_NEAR(trace->max.y, 141.0f, 0.001f);
  // The fill mesh: two vertices per bin, all lying on the base line at the start.
  EXPECT_EQ(test::count_vertices(h.draw_data(), test::packed(style::AF_SPECTRUM_FILL)), 384);
  const auto fill = test::painted_bounds(h.draw_data(), test::packed(style::AF_SPECTRUM_FILL));
  ASSERT_TRUE(fill);
  EXPECT_FLOAT_EQ(fill->min.y, 260.0f);
  EXPECT_FLOAT_EQ(fill->max.y, 260.0f);
  EXPECT_FLOAT_EQ(fill->min.x, 10.0f);
  EXPECT_FLOAT_EQ(fill->max.x, 408.0f);
  // No texture without GL: everything is drawn from the font atlas.
  const ImDrawData* data = h.draw_data();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer) EXPECT_EQ(cmd.TextureId, ImGui::GetIO().Fonts->TexID);
  }
  for (const char* label : {"0", "1.0k", "2.0k", "3.0k", "4.0k"}) EXPECT_TRUE(h.shows(label)) << label;

  // A strongest bin reaches the band's top.
  smoothed[96] = 0.0f;
  h.frame([&] {
    paint_af_fft(Painter(ImGui::GetWindowDrawList()), fft_min, fft_max, smoothed, rows, VMIN, VMAX, nullptr);
  });
  const auto peak = test::painted_bounds(h.draw_data(), test::packed(style::AF_SPECTRUM_FILL));
  ASSERT_TRUE(peak);
  EXPECT_FLOAT_EQ(peak->min.y, 200.0f);
}

}  // namespace
}  // namespace rigpanel::ui
