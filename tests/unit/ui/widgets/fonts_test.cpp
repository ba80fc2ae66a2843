/*
 * Checks Fonts, which bakes each family's sizes into an ImFontAtlas at a scale step rounded up
 * from pixels per point. It then hands out fonts by family and point size. rebuild_for_scale
 * returns true only when it bakes, clearing the atlas first. get gives nullptr before the first
 * bake and the nearest baked size for a size that is not baked. The cases cover step rounding,
 * face names, text measured in points whatever the bake, the largest atlas texture and glyph
 * coverage.
 */
#include "ui/widgets/fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cfloat>
#include <cmath>

namespace rigpanel::ui {
namespace {

// Steps are multiples of 0.25 clamped to 0.25..4: 1.01 gives 1.25, 1.5000001 stays 1.5, 9 gives 4,
// and zero, negatives, NaN and infinity all give 0.25.
TEST(FontScaleStep, RoundsUpToAQuarter) {
  const struct {
    float ppp;
    float step;
  } cases[] = {
      {1.0f, 1.0f},   {1.01f, 1.25f}, {1.25f, 1.25f}, {1.26f, 1.5f}, {1.5000001f, 1.5f}, {2.0f, 2.0f},
      {0.8f, 1.0f},   {0.3f, 0.5f},   {0.1f, 0.25f},  {0.0f, 0.25f}, {-2.0f, 0.25f},    {9.0f, 4.0f},
      {NAN, 0.25f},   {INFINITY, 0.25f},
  };
  for (const auto& c : cases) EXPECT_EQ(font_scale_step(c.ppp), c.step) << c.ppp;
}

class FontsTest : public ::testing::Test {
 protected:
  ImFontAtlas atlas;
  Fonts fonts;
};

// The debug names show face and point size. Title 20 falls to 18, and Proportional 40 to its
// largest bake, 18.
TEST_F(FontsTest, RegularIsTheFirstFontAndEveryFamilyHasItsFace) {
  ASSERT_TRUE(fonts.rebuild_for_scale(atlas, 1.0f));
  ASSERT_TRUE(atlas.IsBuilt());
  ASSERT_EQ(atlas.Fonts.Size, static_cast<int>(BAKED_SIZES.size()));
  EXPECT_EQ(atlas.Fonts[0], fonts.body());
  EXPECT_STREQ(fonts.body()->GetDebugName(), "RobotoMono-Regular 13");
  const struct {
    FontFamily family;
    float points;
    const char* name;
  } cases[] = {
      {FontFamily::Proportional, 12, "RobotoMono-Regular 12"}, {FontFamily::Bold, 17, "RobotoMono-Bold 17"},
      {FontFamily::Vfo, 58, "RobotoMono-BoldItalic 58"},        {FontFamily::Title, 36, "Roboto-Bold 36"},
      {FontFamily::Monospace, 13, "ImGui-Default 13"},
      // a size that is not baked gives the family's nearest
      {FontFamily::Title, 20, "Roboto-Bold 18"},                {FontFamily::Proportional, 40, "RobotoMono-Regular 18"},
  };
  for (const auto& c : cases) {
    ImFont* font = fonts.get(c.family, c.points);
    ASSERT_NE(font, nullptr) << c.name;
    EXPECT_STREQ(font->GetDebugName(), c.name);
  }
}

TEST_F(FontsTest, BakesAtTheScaleStepAndMeasuresInPoints) {
  fonts.rebuild_for_scale(atlas, 1.4f);  // step 1.5
  EXPECT_EQ(fonts.scale_step(), 1.5f);
  ImFont* digits = fonts.get(FontFamily::Vfo, 58);
  EXPECT_FLOAT_EQ(digits->FontSize, 58.0f * 1.5f);
  // Glyphs are baked at 87 pixels, but Scale brings the size back to 58 points.
  EXPECT_FLOAT_EQ(digits->FontSize * digits->Scale, 58.0f);

  // ImGui lays text out in points whatever the bake: the same width at both steps.
  ImGuiContext* ctx = ImGui::CreateContext(&atlas);
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::GetIO().DisplaySize = ImVec2(800, 600);
  unsigned char* px;
  int w, h;
  atlas.GetTexDataAsRGBA32(&px, &w, &h);
  ImGui::NewFrame();
  ImGui::PushFont(fonts.get(FontFamily::Proportional, 14));
  EXPECT_FLOAT_EQ(ImGui::GetFontSize(), 14.0f);
  const float at_step = ImGui::CalcTextSize("S-METER").x;
  ImGui::PopFont();
  ImGui::EndFrame();
  ImGui::DestroyContext(ctx);

  // A second set baked at step 1 must measure the same string at 14 points within half a point.
  Fonts plain;
  ImFontAtlas plain_atlas;
  plain.rebuild_for_scale(plain_atlas, 1.0f);
  ImFont* f = plain.get(FontFamily::Proportional, 14);
  EXPECT_NEAR(f->CalcTextSizeA(14, FLT_MAX, 0, "S-METER").x, at_step, 0.5f);
}

// Only a change of step bakes: 0.9 still rounds to step 1, and 1.2 to the 1.25 already baked.
TEST_F(FontsTest, RebuildsOnlyWhenTheStepChanges) {
  EXPECT_TRUE(fonts.rebuild_for_scale(atlas, 1.0f));
  EXPECT_FALSE(fonts.rebuild_for_scale(atlas, 0.9f));  // still step 1
  EXPECT_FALSE(fonts.rebuild_for_scale(atlas, 1.0f));
  EXPECT_TRUE(fonts.rebuild_for_scale(atlas, 1.1f));  // 1.25
  EXPECT_FALSE(fonts.rebuild_for_scale(atlas, 1.2f));
  EXPECT_TRUE(fonts.rebuild_for_scale(atlas, 2.0f));
  EXPECT_EQ(atlas.Fonts.Size, static_cast<int>(BAKED_SIZES.size()));  // cleared, not appended to
  // Someone else cleared the atlas: the next call bakes again.
  atlas.Clear();
  EXPECT_TRUE(fonts.rebuild_for_scale(atlas, 2.0f));
}

// 100 clamps to step 4, the biggest bake there is.
TEST_F(FontsTest, TheLargestBakeFitsAnOpenGl43Texture) {
  fonts.rebuild_for_scale(atlas, 100.0f);  // baked at the top step
  EXPECT_EQ(fonts.scale_step(), 4.0f);
  unsigned char* px;
  int w, h;
  atlas.GetTexDataAsAlpha8(&px, &w, &h);
  EXPECT_LE(w, 16384);  // GL 4.3 guarantees textures of 16384 each way
  EXPECT_LE(h, 16384);
}

TEST_F(FontsTest, NothingBeforeTheFirstBuild) { EXPECT_EQ(fonts.get(FontFamily::Bold, 17), nullptr); }

// Ä, the Cyrillic Zhe, the Greek Omega, the ellipsis and the degree sign are each looked up
// without fallback, so a missing glyph cannot hide behind the fallback character.
TEST_F(FontsTest, ProportionalCarriesOperatorScriptsAndTheEllipsis) {
  fonts.rebuild_for_scale(atlas, 1.0f);
  ImFont* f = fonts.get(FontFamily::Proportional, 14);
  for (const ImWchar c : {ImWchar(0x00C4), ImWchar(0x0416), ImWchar(0x03A9), ImWchar(0x2026), ImWchar(0x00B0)}) {
    EXPECT_NE(f->FindGlyphNoFallback(c), nullptr) << std::hex << c;
  }
}

}  // namespace
}  // namespace rigpanel::ui
