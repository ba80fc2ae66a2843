/*
 * Tests the spectrum scope view in two layers: first pure helpers (crop checking, level-to-height
 * mapping, curve building, colour parsing with fallbacks and the height split), then whole frames
 * drawn through a UI harness whose draw data is searched by colour, item name or texture id. The
 * ScopeViewDrawn fixture rebuilds the parameters from its settings on each draw, so a test changes
 * the settings, spectrum, texture or adjust hook and calls draw again. One test renders through
 * ImGui's OpenGL3 backend into an offscreen framebuffer to check the blended pixels of the
 * translucent fill.
 */
#include "ui/scope/view.h"

#include <gtest/gtest.h>
#include <imgui_impl_opengl3.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "support/ui/harness.h"
#include "support/ui/offscreen_gl.h"
#include "ui/scope/style.h"
#include "ui/shell/central_area.h"

namespace rigpanel::ui {
namespace {

using test::UiHarness;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// premultiplied scales each colour channel by alpha, and the grid constant must equal white at
// alpha 25 after that scaling.
TEST(ScopeStyle, TheGridIsWhiteAtAlpha25Premultiplied) {
  EXPECT_EQ(premultiplied(255, 255, 255, 25), SCOPE_GRID);
}

// A crop is drawable only when start < end ≤ 852 bins, and its count is end − start. The
// trillion-wide end checks that an oversized end is refused.
TEST(ScopeView, OnlyACropWithinTheBinsIsDrawn) {
  const struct {
    std::uint64_t start, end;
    bool drawn;
    std::uint64_t count;
  } cases[] = {
      {10, 842, true, 832}, {0, 852, true, 852}, {851, 852, true, 1},  {0, 1, true, 1},
      {842, 10, false, 0},  {5, 5, false, 0},    {0, 853, false, 0},    {852, 853, false, 0},
      {10, 1'000'000'000'000, false, 0},
  };
  for (const auto& c : cases) {
    const std::optional<CropBins> crop = drawable_crop(c.start, c.end);
    ASSERT_EQ(crop.has_value(), c.drawn) << c.start << ".." << c.end;
    if (crop) {
      EXPECT_EQ(crop->start, c.start);
      EXPECT_EQ(crop->count, c.count);
    }
  }
}

TEST(ScopeView, LevelsMapToHeightsWithTheSquelch) {
  const struct {
    float value, vmin, vmax, squelch, height;
  } cases[] = {
      {70.0f, 70.0f, 180.0f, 0.02f, 1.0f},   // vmin or below: the top edge
      {0.0f, 70.0f, 180.0f, 0.02f, 1.0f},
      {125.0f, 70.0f, 180.0f, 0.02f, 0.5f},
      {177.0f, 70.0f, 180.0f, 0.02f, 3.0f / 110.0f},
      {178.0f, 70.0f, 180.0f, 0.02f, 0.0f},  // above 177.8 the squelch flattens it
      {180.0f, 70.0f, 180.0f, 0.02f, 0.0f},
      {255.0f, 70.0f, 180.0f, 0.0f, 0.0f},   // vmax or above: the bottom edge
      {100.0f, 100.0f, 100.0f, 0.02f, 1.0f}, // equal bounds: at or below the bound on top
      {99.0f, 100.0f, 100.0f, 0.02f, 1.0f},
      {101.0f, 100.0f, 100.0f, 0.02f, 0.0f}, // above it at the bottom
      {NaN, 70.0f, 180.0f, 0.02f, 0.0f},
      {125.0f, 70.0f, NaN, 0.02f, 0.0f},
      {125.0f, 180.0f, 70.0f, 0.0f, 0.5f},   // reversed bounds still scale
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(curve_height(c.value, c.vmin, c.vmax, c.squelch), c.height, 1e-6)
        << c.value << " in " << c.vmin << ".." << c.vmax;
  }
}

// With 832 bins over 832 px, each point steps 1 px in x and sits at y = max.y − height × 110. The
// extra point puts the last one on the right edge at x = 932.
TEST(ScopeView, TheCurveHasOnePointPerBinOfTheCropAndOneMore) {
  std::vector<float> spectrum(852);
  for (std::size_t i = 0; i < spectrum.size(); ++i) spectrum[i] = 70.0f + static_cast<float>(i % 111);
  std::vector<ImVec2> points;
  const ImVec2 min(100, 50), max(932, 160);  // 832 wide, 110 high
  build_curve(spectrum, CropBins{10, 832}, min, max, 70.0f, 180.0f, 0.0f, points);

  ASSERT_EQ(points.size(), 833u);
  for (std::size_t p : {std::size_t{0}, std::size_t{1}, std::size_t{416}, std::size_t{832}}) {
    const float bin_value = spectrum[10 + p];
    EXPECT_FLOAT_EQ(points[p].x, 100.0f + static_cast<float>(p)) << p;
    EXPECT_NEAR(points[p].y, 160.0f - (1.0f - (bin_value - 70.0f) / 110.0f) * 110.0f, 1e-3) << p;
  }

  // Bins past the spectrum's end read its last value; no spectrum, no curve.
  const std::vector<float> short_spectrum = {70.0f, 180.0f, 125.0f};
  // Crop 1..5 over three bins: point 0 reads 180 (height 0, y = 160) and point 1 reads 125 (half
  // height, y = 105). Points 2 to 4 lie past the end and repeat 125.
  build_curve(short_spectrum, CropBins{1, 4}, min, max, 70.0f, 180.0f, 0.0f, points);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_FLOAT_EQ(points[0].y, 160.0f);
  for (std::size_t p = 1; p < 5; ++p) EXPECT_FLOAT_EQ(points[p].y, 105.0f) << p;
  build_curve({}, CropBins{10, 832}, min, max, 70.0f, 180.0f, 0.0f, points);
  EXPECT_TRUE(points.empty());
}

// The accepted forms are '#' plus 3, 4, 6 or 8 hex digits in either case. A short digit is doubled
// (A gives 170, 8 gives 136), and a missing alpha reads as 255. Anything else, including a
// trailing space, a sign or non-hex bytes, gives nullopt.
TEST(ScopeView, ColourTextsAreReadStrictlyWithFallbacks) {
  const struct {
    const char* text;
    std::optional<Color32> colour;
  } cases[] = {
      {"#00FF00", Color32{0, 255, 0, 255}},   {"#00FF323C", Color32{0, 255, 50, 60}},
      {"#00ff323c", Color32{0, 255, 50, 60}}, {"#0F0", Color32{0, 255, 0, 255}},
      {"#0F08", Color32{0, 255, 0, 136}},     {"#AbC", Color32{170, 187, 204, 255}},
      {"00FF00", std::nullopt},               {"##00FF00", std::nullopt},
      {"#00FF0", std::nullopt},               {"#00FF0000F", std::nullopt},
      {"#GG0000", std::nullopt},              {"#00FF00 ", std::nullopt},
      {"#", std::nullopt},                    {"", std::nullopt},
      {"#+F0000", std::nullopt},              {"#\xC3\xA9" "0000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_colour_text(c.text), c.colour) << '"' << c.text << '"';

  // Fill and outline have separate fallbacks, a translucent green and an opaque green. A valid
  // text is used premultiplied, so an opaque one equals rgb.
  EXPECT_EQ(spectrum_fill_colour("#00FF323C"), premultiplied(0, 255, 50, 60));
  EXPECT_EQ(spectrum_fill_colour("green"), premultiplied(0, 255, 50, 60));
  EXPECT_EQ(spectrum_fill_colour("#FF0000"), rgb(255, 0, 0));
  EXPECT_EQ(spectrum_outline_colour("#00FF00"), rgb(0, 255, 0));
  EXPECT_EQ(spectrum_outline_colour("0000FF"), rgb(0, 255, 0));
  EXPECT_EQ(spectrum_outline_colour("#FFFFFF80"), premultiplied(255, 255, 255, 128));
}

// The spectrum height is ratio × 700, with the ratio clamped to 0..1 and NaN read as 0.3; the
// waterfall takes the rest.
TEST(ScopeView, TheSpectrumRatioSplitsTheHeight) {
  const struct {
    float ratio, spectrum, waterfall;
  } cases[] = {{0.3f, 210.0f, 490.0f}, {0.0f, 0.0f, 700.0f}, {1.0f, 700.0f, 0.0f},
               {1.5f, 700.0f, 0.0f},   {-0.2f, 0.0f, 700.0f}, {NaN, 210.0f, 490.0f}};
  for (const auto& c : cases) {
    AppSettings s;
    s.ui_spectrum_ratio = c.ratio;
    const ScopeViewParams p = scope_view_params(s, {}, 800.0f, 700.0f);
    EXPECT_NEAR(p.spectrum_height, c.spectrum, 1e-3) << c.ratio;
    EXPECT_NEAR(p.waterfall_height, c.waterfall, 1e-3) << c.ratio;
  }
}

// ---- Drawn ------------------------------------------------------------------------------------

const ImTextureID WATERFALL_TEXTURE = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(0x4242));

// Bounding box of one image command in screen space and in texture space.
struct ImageDraw {
  ImVec2 min, max, uv_min, uv_max;
};

// The rectangle and texture coordinates of the one draw command using `texture`; none when absent.
std::optional<ImageDraw> image_of(const ImDrawData* data, ImTextureID texture) {
  // Scans every draw list; callbacks and commands with no elements are skipped since they carry no
  // image vertices.
  std::optional<ImageDraw> found;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.TextureId != texture || cmd.UserCallback != nullptr || cmd.ElemCount == 0) continue;
      // A second match fails the test, because the waterfall must be one image.
      EXPECT_FALSE(found) << "drawn twice";
      // Inverted sentinels, so the first vertex sets both bounds.
      ImageDraw d{{1e9f, 1e9f}, {-1e9f, -1e9f}, {1e9f, 1e9f}, {-1e9f, -1e9f}};
      for (unsigned i = 0; i < cmd.ElemCount; ++i) {
        // Index values are relative to the command's VtxOffset, and IdxOffset locates the
        // command's slice of the index buffer.
        const ImDrawVert& v = list->VtxBuffer[static_cast<int>(cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)])];
        d.min = ImVec2(std::min(d.min.x, v.pos.x), std::min(d.min.y, v.pos.y));
        d.max = ImVec2(std::max(d.max.x, v.pos.x), std::max(d.max.y, v.pos.y));
        d.uv_min = ImVec2(std::min(d.uv_min.x, v.uv.x), std::min(d.uv_min.y, v.uv.y));
        d.uv_max = ImVec2(std::max(d.uv_max.x, v.uv.x), std::max(d.uv_max.y, v.uv.y));
      }
      found = d;
    }
  }
  return found;
}

// Draws one scope view per draw() call from the default settings at 800 × 700. gtest builds a
// fresh fixture for each test, so every test starts from this template.
class ScopeViewDrawn : public ::testing::Test {
 protected:
  UiHarness h;
  AppSettings settings;  // the template: crop 10..842, levels 70..180, squelch 0.02, ratio 0.3
  std::vector<float> spectrum = std::vector<float>(852, 125.0f);
  std::optional<ImTextureID> texture = WATERFALL_TEXTURE;
  // Runs after the parameters are built, letting a case set values the settings could not express.
  std::function<void(ScopeViewParams&)> adjust = [](ScopeViewParams&) {};

  void draw() {
    h.frame([&] {
      ScopeViewParams p = scope_view_params(settings, spectrum, 800.0f, 700.0f);
      p.waterfall_texture = texture;
      adjust(p);
      FrameContext frame;
      frame.fonts = &h.fonts();
      draw_scope_view(p, frame);
    });
  }
  ItemRect area() const { return h.item("scope_spectrum"); }
  // These helpers match vertices by packed colour, so each checked element needs a colour that no
  // other element uses.
  std::optional<ItemRect> bounds(Color32 c) const { return test::painted_bounds(h.draw_data(), test::packed(c)); }
  int vertices(Color32 c) const { return test::count_vertices(h.draw_data(), test::packed(c)); }
};

// Allows ±1 per colour channel for rounding in the blend; alpha is not compared.
void expect_near(Color32 got, Color32 want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1) << what;
  EXPECT_NEAR(got.g, want.g, 1) << what;
  EXPECT_NEAR(got.b, want.b, 1) << what;
}

// The translucent fill on a real renderer: ImGui's OpenGL3 backend drawing into a framebuffer.
TEST(ScopeViewPixels, TheFillIsBlendedAsAPremultipliedColour) {
  // The GL context must exist and be current before the backend is initialised.
  test::OffscreenGl gl(240, 160);
  ASSERT_EQ(gl.error(), "");
  UiHarness h(ImVec2(240, 160));
  ImGui::SetCurrentContext(h.context());
  // Initialises on the harness's context; the NewFrame call then creates the backend's device
  // objects before anything is rendered.
  ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 430 core"));
  ImGui_ImplOpenGL3_NewFrame();
  AppSettings settings;
  const std::vector<float> spectrum(852, 125.0f);  // half height
  h.frame([&] {
    ScopeViewParams p = scope_view_params(settings, spectrum, 200.0f, 130.0f);
    // Fixed heights: 125 in 70..180 puts the curve 50 px down, so y 25 lies above it and y 75
    // inside the fill. x 100 is the centre of the 200-wide area, and y 10 falls between the
    // marker's top at 6 and its tip at 14.
    p.spectrum_height = 100.0f;
    p.waterfall_height = 30.0f;
    FrameContext frame;
    frame.fonts = &h.fonts();
    draw_scope_view(p, frame);
  });
  // Cleared to black, so the expected colours come from the drawn background and the fill blended
  // over it.
  gl.clear(rgb(0, 0, 0));
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  const ItemRect s = h.item("scope_spectrum");
  const auto at = [&](float dx, float dy) {
    return gl.pixel(static_cast<int>(s.min.x + dx), static_cast<int>(s.min.y + dy));
  };

  expect_near(at(50, 25), SCOPE_BACKGROUND, "above the curve");
  // (0, 133, 21, 60) over (10, 15, 25); straight green at alpha 60 would give (8, 71, 31).
  expect_near(at(50, 75), rgb(8, 144, 40), "under the curve");
  expect_near(at(100, 10), SCOPE_CENTRE_MARKER, "marker");
  // Shut down while both the harness context and the GL context still exist.
  ImGui_ImplOpenGL3_Shutdown();
}

// The 2 px separator sits between the two areas and comes out of the waterfall: 210 + 2 + 488 =
// 700.
TEST_F(ScopeViewDrawn, AreasStackWithoutGapsAndFillTheHeight) {
  draw();
  const ItemRect s = area();
  const ItemRect w = h.item("scope_waterfall");
  EXPECT_FLOAT_EQ(s.max.x - s.min.x, 800.0f);
  EXPECT_NEAR(s.max.y - s.min.y, 210.0f, 1e-3);
  EXPECT_NEAR(w.min.y - s.max.y, 2.0f, 1e-3);
  EXPECT_NEAR(w.max.y - w.min.y, 488.0f, 1e-3);
  EXPECT_FLOAT_EQ(w.min.x, s.min.x);

  const std::optional<ItemRect> separator = bounds(SCOPE_SEPARATOR);
  ASSERT_TRUE(separator);
  EXPECT_NEAR(separator->min.y, s.max.y, 1e-3);
  EXPECT_NEAR(separator->max.y, w.min.y, 1e-3);
  EXPECT_NEAR(separator->max.x - separator->min.x, 800.0f, 1e-3);
}

TEST_F(ScopeViewDrawn, PaintsBackgroundGridLabelsCurveAndMarker) {
  draw();
  const ItemRect s = area();
  const std::optional<ItemRect> background = bounds(SCOPE_BACKGROUND);
  ASSERT_TRUE(background);
  EXPECT_FLOAT_EQ(background->min.x, s.min.x);
  EXPECT_FLOAT_EQ(background->max.y, s.max.y);

  const std::optional<ItemRect> grid = bounds(SCOPE_GRID);
  ASSERT_TRUE(grid);
  EXPECT_NEAR(grid->min.y, s.min.y, 0.001);
  EXPECT_NEAR(grid->max.y, s.max.y + 1.0f, 0.001);  // the bottom line lies on the pixel row below the edge
  // The scale's labels run from -20 to -120 in steps of 20, with none at -140.
  for (const char* label : {"-20", "-40", "-60", "-80", "-100", "-120"}) EXPECT_TRUE(h.shows(label)) << label;
  EXPECT_FALSE(h.shows("-140"));

  // The fill: two vertices per point of the template crop's 833, from the curve at half height down.
  const Color32 fill = premultiplied(0, 255, 50, 60);
  EXPECT_EQ(vertices(fill), 2 * 833);
  const std::optional<ItemRect> fill_box = bounds(fill);
  ASSERT_TRUE(fill_box);
  // The curve sits at half of 210, because 125 lies midway in 70..180.
  const float mid = s.min.y + 105.0f;
  EXPECT_NEAR(fill_box->min.x, s.min.x, 1e-3);
  EXPECT_NEAR(fill_box->max.x, s.max.x, 1e-3);
  EXPECT_NEAR(fill_box->min.y, mid, 1e-3);
  EXPECT_NEAR(fill_box->max.y, s.max.y, 1e-3);

  const std::optional<ItemRect> outline = bounds(rgb(0, 255, 0));
  ASSERT_TRUE(outline);
  EXPECT_NEAR(outline->min.y, mid - 0.75f, 0.001);  // 1.5 pt wide
  EXPECT_NEAR(outline->max.y, mid + 0.75f, 0.001);

  // Marker: 12 wide, 8 tall, its tip 14 below the top edge, its line down to the bottom edge
  // (a line ends half a point below its end point, on the pixel's centre).
  const std::optional<ItemRect> marker = bounds(SCOPE_CENTRE_MARKER);
  ASSERT_TRUE(marker);
  const float cx = s.min.x + 400.0f;
  EXPECT_NEAR(marker->min.x, cx - 6.0f, 0.001);
  EXPECT_NEAR(marker->max.x, cx + 6.0f, 0.001);
  EXPECT_NEAR(marker->min.y, s.min.y + 6.0f, 0.001);
  EXPECT_NEAR(marker->max.y, s.max.y + 0.5f, 0.001);
}

// The texture spans the whole waterfall rectangle, with its u range narrowed to the crop (10/852
// to 842/852) and v over the full 0..1.
TEST_F(ScopeViewDrawn, TheWaterfallShowsTheCropsColumnsNewestRowOnTop) {
  draw();
  const std::optional<ImageDraw> image = image_of(h.draw_data(), WATERFALL_TEXTURE);
  ASSERT_TRUE(image);
  const ItemRect w = h.item("scope_waterfall");
  EXPECT_FLOAT_EQ(image->min.x, w.min.x);
  EXPECT_FLOAT_EQ(image->min.y, w.min.y);
  EXPECT_FLOAT_EQ(image->max.x, w.max.x);
  EXPECT_FLOAT_EQ(image->max.y, w.max.y);
  EXPECT_FLOAT_EQ(image->uv_min.x, 10.0f / 852.0f);
  EXPECT_FLOAT_EQ(image->uv_max.x, 842.0f / 852.0f);
  EXPECT_FLOAT_EQ(image->uv_min.y, 0.0f);
  EXPECT_FLOAT_EQ(image->uv_max.y, 1.0f);

  texture.reset();  // no GPU pipeline: the area stays empty
  draw();
  EXPECT_FALSE(image_of(h.draw_data(), WATERFALL_TEXTURE));
  // Without a texture, the scope's background is still painted.
  EXPECT_TRUE(bounds(SCOPE_BACKGROUND));
}

// Levels are inverted: 255 is the weakest, so the curve lies on the bottom and the fill box
// collapses onto it while still existing. 60 is below vmin, so the fill covers the whole height.
TEST_F(ScopeViewDrawn, TheCurveLiesOnTheEdgesItsLevelsName) {
  const Color32 fill = premultiplied(0, 255, 50, 60);
  spectrum.assign(852, 255.0f);  // before the first frame: flat on the bottom, the fill has no height
  draw();
  std::optional<ItemRect> box = bounds(fill);
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->min.y, area().max.y);

  spectrum.assign(852, 60.0f);  // stronger than vmin: the top edge
  draw();
  box = bounds(fill);
  ASSERT_TRUE(box);
  EXPECT_FLOAT_EQ(box->min.y, area().min.y);
  EXPECT_FLOAT_EQ(box->max.y, area().max.y);
}

// The first pass uses valid texts as given. In the second, an invalid fill and a line text without
// '#' both fall back, so no blue outline is drawn.
TEST_F(ScopeViewDrawn, ColoursComeFromTheSettingsOrTheirFallbacks) {
  settings.spectrum_fill_hex = "#FF000080";
  settings.spectrum_line_hex = "#0000FF";
  draw();
  EXPECT_EQ(vertices(premultiplied(255, 0, 0, 128)), 2 * 833);
  EXPECT_TRUE(bounds(rgb(0, 0, 255)));

  settings.spectrum_fill_hex = "red";
  settings.spectrum_line_hex = "0000FF";  // a colour for the waterfall's palette, none here
  draw();
  EXPECT_EQ(vertices(premultiplied(0, 255, 50, 60)), 2 * 833);
  EXPECT_TRUE(bounds(rgb(0, 255, 0)));
  EXPECT_FALSE(bounds(rgb(0, 0, 255)));
}

// Each case breaks one parameter after it is built. A crop outside the 852 bins hides both the
// curve and the image, no spectrum drops only the curve, and a negative width or NaN heights drop
// both. A 1 px waterfall, less than the 2 px separator, is expected to drop only the image.
TEST_F(ScopeViewDrawn, InputsOutsideTheirLimitsDrawWhatTheyCanAndNeverAbort) {
  const Color32 fill = premultiplied(0, 255, 50, 60);
  const struct {
    const char* what;
    std::function<void(ScopeViewParams&)> adjust;
    bool curve, image;
  } cases[] = {
      {"reversed crop", [](ScopeViewParams& p) { p.crop_start = 842; p.crop_end = 10; p.bin_count = 0; }, false, false},
      {"empty crop", [](ScopeViewParams& p) { p.crop_start = p.crop_end = 5; p.bin_count = 0; }, false, false},
      {"crop past the bins", [](ScopeViewParams& p) { p.crop_end = 900; p.bin_count = 890; }, false, false},
      {"huge crop", [](ScopeViewParams& p) { p.crop_end = 1'000'000'000'000; p.bin_count = p.crop_end - 10; },
       false, false},
      {"equal levels", [](ScopeViewParams& p) { p.vmin = p.vmax = 125.0f; }, true, true},
      {"no spectrum", [](ScopeViewParams& p) { p.spectrum = {}; }, false, true},
      {"negative width", [](ScopeViewParams& p) { p.width = -50.0f; }, false, false},
      {"NaN heights", [](ScopeViewParams& p) { p.spectrum_height = p.waterfall_height = NaN; }, false, false},
      {"no room for the waterfall", [](ScopeViewParams& p) { p.waterfall_height = 1.0f; }, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    adjust = c.adjust;
    draw();
    // Any fill vertex counts as a drawn curve.
    EXPECT_EQ(vertices(fill) > 0, c.curve);
    EXPECT_EQ(image_of(h.draw_data(), WATERFALL_TEXTURE).has_value(), c.image);
  }
}

}  // namespace
}  // namespace rigpanel::ui
