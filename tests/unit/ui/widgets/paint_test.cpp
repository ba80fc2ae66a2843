#include "ui/widgets/paint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <imgui_impl_opengl3.h>

#include "support/ui/harness.h"
#include "support/process_maps.h"
#include "support/ui/offscreen_gl.h"

namespace rigpanel::ui {
namespace {

// A faint premultiplied line colour, as the scope grid uses.
constexpr Color32 GRID = {88, 88, 88, 25};
constexpr float GRID_WIDTH = 1.0f;

TEST(ColourMaths, DarkenWorksInLinearLightOnPremultipliedColour) {
  const struct {
    Color32 in;
    float k;
    Color32 out;
  } cases[] = {
      {SWITCH_ON, 0.6f, {143, 38, 38, 153}},        // a pressed POWER button
      {SWITCH_ON, 0.8f, {163, 44, 44, 204}},        // hovered
      {SWITCH_OFF, 0.6f, {30, 110, 46, 153}},
      {SWITCH_OFF, 0.8f, {35, 126, 53, 204}},
      {CONTROL_SELECTED, 0.6f, {22, 78, 159, 153}},
      {MODE_SSB, 0.3f, {19, 79, 140, 77}},          // a dimmed mode badge
      {WHITE, 0.3f, {149, 149, 149, 77}},
      {{0, 0, 0, 255}, 0.5f, {0, 0, 0, 128}},       // alpha 127.5 rounds up
      {rgb(8, 8, 8), 0.5f, {4, 4, 4, 128}},         // below the linear segment's edge
  };
  for (const auto& c : cases) EXPECT_EQ(darken(c.in, c.k), c.out) << c.k;
}

TEST(ColourMaths, PremultipliesStraightColoursInLinearLight) {
  EXPECT_EQ(premultiplied(255, 255, 255, 25), (Color32{88, 88, 88, 25}));
  EXPECT_EQ(premultiplied(255, 255, 255, 30), (Color32{96, 96, 96, 30}));
  EXPECT_EQ(premultiplied(30, 130, 250, 102), (Color32{16, 84, 166, 102}));
  EXPECT_EQ(premultiplied(12, 34, 56, 255), rgb(12, 34, 56));
  EXPECT_EQ(premultiplied(200, 100, 50, 0), (Color32{0, 0, 0, 0}));
}

TEST(ColourMaths, RoundTripIsTheIdentityAndEdgesHold) {
  for (int s = 0; s <= 255; ++s) {
    EXPECT_EQ(linear_to_srgb(srgb_to_linear(std::uint8_t(s))), s);
    const Color32 c{std::uint8_t(s), std::uint8_t(255 - s), std::uint8_t(s / 2), 255};
    EXPECT_EQ(darken(c, 1.0f), c);
  }
  EXPECT_FLOAT_EQ(srgb_to_linear(10), 10.0f / 3294.6f);
  EXPECT_FLOAT_EQ(srgb_to_linear(255), 1.0f);
  EXPECT_EQ(linear_to_srgb(0.0031308f), 10);
  EXPECT_EQ(linear_to_srgb(0.0f), 0);
  EXPECT_EQ(linear_to_srgb(-1.0f), 0);
  EXPECT_EQ(linear_to_srgb(1.5f), 255);
  EXPECT_EQ(linear_to_srgb(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(linear_to_srgb(std::numeric_limits<float>::infinity()), 255);
}

TEST(ColourMaths, StraightFormForImGui) {
  EXPECT_EQ(to_imgui(SWITCH_ON), IM_COL32(180, 50, 50, 255));
  // 143 of 153 is 238 straight; blended straight it lands back within a step
  EXPECT_EQ(to_imgui(Color32{143, 38, 38, 153}), IM_COL32(238, 63, 63, 153));
  EXPECT_EQ(to_imgui(GRID), IM_COL32(255, 255, 255, 25));  // clamped: why the scope exists
}

TEST(Painter, OpaqueShapesDrawStraightTranslucentOnesInAPremultipliedScope) {
  test::UiHarness h;
  h.frame([&] {
    const Painter p(ImGui::GetWindowDrawList());
    p.rect_filled(ImVec2(10, 10), ImVec2(50, 30), SWITCH_ON, 4.0f);
  });
  EXPECT_EQ(test::count_callbacks(h.draw_data(), &begin_premultiplied_blend), 0);
  EXPECT_GT(test::count_vertices(h.draw_data(), test::packed(SWITCH_ON)), 0);

  const Color32 pressed = darken(SWITCH_ON, 0.6f);
  h.frame([&] {
    const Painter p(ImGui::GetWindowDrawList());
    p.rect_filled(ImVec2(10, 10), ImVec2(50, 30), pressed, 4.0f);
    p.line(ImVec2(0, 100), ImVec2(300, 100), GRID, GRID_WIDTH);
  });
  const ImDrawData* data = h.draw_data();
  EXPECT_EQ(test::count_callbacks(data, &begin_premultiplied_blend), 2);
  EXPECT_EQ(test::count_callbacks(data, ImDrawCallback_ResetRenderState), 2);
  // The premultiplied bytes go in as they are, and the rectangle keeps its place.
  const auto box = test::painted_bounds(data, test::packed(pressed));
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->min.x, 10.0f, 0.001f);
  EXPECT_NEAR(box->max.y, 30.0f, 0.001f);
  EXPECT_GT(test::count_vertices(data, test::packed(GRID)), 0);
  // Anti-aliasing fringes are premultiplied transparent, not the colour at alpha 0.
  EXPECT_EQ(test::count_vertices(data, test::packed(pressed) & ~IM_COL32_A_MASK), 0);
  EXPECT_EQ(test::count_vertices(data, test::packed(GRID) & ~IM_COL32_A_MASK), 0);
  EXPECT_GT(test::count_vertices(data, 0u), 0);
}

TEST(Painter, ScopeRestoresTheListFlags) {
  test::UiHarness h;
  h.frame([&] {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImDrawListFlags before = list->Flags;
    { PremultipliedScope scope(list); EXPECT_EQ(list->Flags & ImDrawListFlags_AntiAliasedLinesUseTex, 0); }
    EXPECT_EQ(list->Flags, before);
  });
}

void expect_near(Color32 got, Color32 want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1) << what;
  EXPECT_NEAR(got.g, want.g, 1) << what;
  EXPECT_NEAR(got.b, want.b, 1) << what;
}

// A context ends with Mesa's driver still loaded: once unloaded, what the driver had allocated
// shows in a leak report from no module, which no suppression can name.
TEST(OffscreenGl, LeavesMesasDriverLoaded) {
  {
    const test::OffscreenGl gl(8, 8);
    ASSERT_EQ(gl.error(), "");
  }
  EXPECT_TRUE(rigpanel::test::maps_file_ending_with("_dri.so"));
}

// The colour rule on a real renderer: ImGui's own OpenGL3 backend drawing into a framebuffer.
TEST(PremultipliedBlend, PixelsFromTheOpenGlBackend) {
  test::OffscreenGl gl(200, 60);
  ASSERT_EQ(gl.error(), "");
  test::UiHarness h(ImVec2(200, 60));
  ImGui::SetCurrentContext(h.context());
  ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 430 core"));
  ImGui_ImplOpenGL3_NewFrame();
  h.frame([&] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const Painter p(list);
    p.rect_filled(ImVec2(0, 0), ImVec2(200, 60), CENTRAL_FILL);
    p.rect_filled(ImVec2(10.5f, 10), ImVec2(60, 40), GRID, 4.0f);  // rounded: ImGui anti-aliases it
    p.rect_filled(ImVec2(70, 10), ImVec2(120, 40), darken(SWITCH_ON, 0.6f));
    // ImGui's own straight alpha after the scopes: the blend must be back.
    list->AddRectFilled(ImVec2(130, 10), ImVec2(180, 40), IM_COL32(255, 0, 0, 128));
  });
  gl.clear(rgb(0, 0, 0));
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  // 88 + 15 x (1 - 25/255): straight white at alpha 25 would give 39.
  expect_near(gl.pixel(35, 25), rgb(102, 102, 104), "grid");
  expect_near(gl.pixel(95, 25), rgb(149, 44, 45), "pressed red");
  expect_near(gl.pixel(155, 25), rgb(135, 7, 9), "straight red");
  // Halfway through the anti-aliasing fringe: half the premultiplied grid (a fringe left at the
  // grid's colour with alpha 0 would glow at the full 102).
  expect_near(gl.pixel(10, 25), rgb(58, 58, 61), "fringe");
  expect_near(gl.pixel(69, 25), CENTRAL_FILL, "outside");
  ImGui_ImplOpenGL3_Shutdown();
}

}  // namespace
}  // namespace rigpanel::ui
