#include "ui/widgets/fonts.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/widgets/embedded_fonts.h"

namespace rigpanel::ui {
namespace {

// 0.25 steps keep rebuilds rare while a window is dragged across sizes; above 4 the atlas would
// outgrow common texture limits, so larger zooms magnify the step-4 glyphs a little.
constexpr float STEP = 0.25f;
constexpr float MAX_STEP = 4.0f;

constexpr BakedSize SIZES[] = {
    {FontFamily::Proportional, BODY_TEXT_SIZE},
    {FontFamily::Proportional, 10.0f}, {FontFamily::Proportional, 11.0f},
    {FontFamily::Proportional, 12.0f}, {FontFamily::Proportional, 14.0f},
    {FontFamily::Proportional, 16.0f}, {FontFamily::Proportional, 17.0f},
    {FontFamily::Proportional, 18.0f},
    {FontFamily::Monospace, BODY_TEXT_SIZE},
    {FontFamily::Bold, 15.0f}, {FontFamily::Bold, 17.0f}, {FontFamily::Bold, 18.0f},
    {FontFamily::Vfo, 58.0f},
    {FontFamily::Title, 18.0f}, {FontFamily::Title, 36.0f},
};

constexpr bool fits_per_family(std::size_t limit) {
  for (std::size_t f = 0; f < FONT_FAMILY_COUNT; ++f) {
    std::size_t n = 0;
    for (const BakedSize& b : SIZES) n += static_cast<std::size_t>(b.family) == f ? 1 : 0;
    if (n > limit) return false;
  }
  return true;
}
static_assert(fits_per_family(8), "Fonts keeps at most 8 sizes per family");

// ImGui bakes only the glyphs it is told to. Operator text (memory names, logbook entries) goes
// through the proportional family, so it gets every script Roboto Mono covers.
constexpr ImWchar PROPORTIONAL_RANGES[] = {
    0x0020, 0x017F,  // Basic Latin, Latin-1, Latin Extended-A
    0x0370, 0x03FF,  // Greek
    0x0400, 0x052F,  // Cyrillic
    0x1E00, 0x1EFF,  // Latin Extended Additional (Vietnamese)
    0x2000, 0x206F,  // General Punctuation (the ellipsis of cut labels)
    0x20A0, 0x20CF,  // Currency
    0x2100, 0x215F,  // Letterlike
    0x2200, 0x22FF,  // Mathematical operators
    0xFFFD, 0xFFFD,  // replacement character
    0,
};
constexpr ImWchar BOLD_RANGES[] = {0x0020, 0x017F, 0x2000, 0x206F, 0};
constexpr ImWchar VFO_RANGES[] = {0x0020, 0x007E, 0};
constexpr ImWchar TITLE_RANGES[] = {0x0020, 0x00FF, 0};

struct Face {
  const char* key;
  const unsigned char* data;
  std::size_t size;
  const ImWchar* ranges;
};

Face face_of(FontFamily family) {
  switch (family) {
    case FontFamily::Bold:
      return {"RobotoMono-Bold", fonts::RobotoMono_700Bold, fonts::RobotoMono_700Bold_size, BOLD_RANGES};
    case FontFamily::Vfo:
      return {"RobotoMono-BoldItalic", fonts::RobotoMono_700Bold_Italic,
              fonts::RobotoMono_700Bold_Italic_size, VFO_RANGES};
    case FontFamily::Title:
      return {"Roboto-Bold", fonts::Roboto_700Bold, fonts::Roboto_700Bold_size, TITLE_RANGES};
    case FontFamily::Proportional:
    case FontFamily::Monospace:
      break;
  }
  return {"RobotoMono-Regular", fonts::RobotoMono_400Regular, fonts::RobotoMono_400Regular_size,
          PROPORTIONAL_RANGES};
}

ImFont* add_font(ImFontAtlas& atlas, const BakedSize& baked, float step) {
  ImFontConfig cfg;
  cfg.SizePixels = baked.points * step;
  // Horizontal oversampling sharpens small text at sub-pixel positions; big glyphs gain nothing.
  cfg.OversampleH = cfg.SizePixels < 36.0f ? 2 : 1;
  cfg.OversampleV = 1;
  if (baked.family == FontFamily::Monospace) {
    std::snprintf(cfg.Name, sizeof cfg.Name, "ImGui-Default %g", double(baked.points));
    return atlas.AddFontDefault(&cfg);
  }
  const Face face = face_of(baked.family);
  std::snprintf(cfg.Name, sizeof cfg.Name, "%s %g", face.key, double(baked.points));
  // The bytes are part of the program: the atlas must neither free nor outlive-copy them.
  cfg.FontDataOwnedByAtlas = false;
  return atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(face.data), static_cast<int>(face.size),
                                    cfg.SizePixels, &cfg, face.ranges);
}

}  // namespace

const std::span<const BakedSize> BAKED_SIZES{SIZES};

float font_scale_step(float pixels_per_point) {
  if (!std::isfinite(pixels_per_point) || pixels_per_point <= STEP) return STEP;
  if (pixels_per_point >= MAX_STEP) return MAX_STEP;
  // A hair of tolerance so that 1.5000001 (a float product) does not bake at 1.75.
  return std::ceil(pixels_per_point / STEP - 1e-4f) * STEP;
}

bool Fonts::rebuild_for_scale(ImFontAtlas& atlas, float pixels_per_point) {
  const float step = font_scale_step(pixels_per_point);
  if (&atlas == atlas_ && step == step_ && atlas.IsBuilt()) return false;

  atlas.Clear();
  counts_ = {};
  for (const BakedSize& baked : BAKED_SIZES) {
    ImFont* font = add_font(atlas, baked, step);
    auto family = static_cast<std::size_t>(baked.family);
    baked_[family][counts_[family]++] = Entry{baked.points, font};
  }
  atlas.Build();
  // Scale is what ImGui multiplies FontSize by to get the size it lays out with: points again.
  for (std::size_t f = 0; f < FONT_FAMILY_COUNT; ++f) {
    for (std::size_t i = 0; i < counts_[f]; ++i) baked_[f][i].font->Scale = 1.0f / step;
  }
  atlas_ = &atlas;
  step_ = step;
  return true;
}

ImFont* Fonts::get(FontFamily family, float points) const {
  const auto f = static_cast<std::size_t>(family);
  ImFont* best = nullptr;
  float best_distance = 0.0f;
  for (std::size_t i = 0; i < counts_[f]; ++i) {
    const float distance = std::fabs(baked_[f][i].points - points);
    if (best == nullptr || distance < best_distance) {
      best = baked_[f][i].font;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace rigpanel::ui
