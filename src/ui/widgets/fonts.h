#pragma once
// The panel's fonts: the four embedded TrueType faces baked into one ImFontAtlas.
//
// How a panel draws text at N points: ImGui rasterises a font once, at one pixel size, so every
// (family, size) pair the panels use is baked on its own (BAKED_SIZES) at N x scale-step pixels,
// where scale-step is the UI scale rounded up to a multiple of 0.25, and carries ImFont::Scale =
// 1 / scale-step so ImGui measures it as N points. Text thus lands on the screen at close to its
// baked pixel size: crisp at every zoom, and no per-frame cost beyond picking a pointer.
// Scaling one baked size with SetWindowFontScale would blur the small labels and the 58-point
// VFO digits alike. `get` of a size that is not baked gives the family's nearest baked size;
// ImDrawList::AddText(font, N, ...) still draws at exactly N points with it.
//
// The atlas is rebuilt only when the scale step changes (a rebuild takes tens of milliseconds).
// The shell calls rebuild_for_scale before ImGui::NewFrame and, when it returns true, uploads the
// font texture again (ImGui_ImplOpenGL3_DestroyFontsTexture + CreateFontsTexture). ImFont pointers
// die with a rebuild: look them up each frame, never keep them.
#include <array>
#include <cstdint>
#include <span>

struct ImFont;
struct ImFontAtlas;

namespace rigpanel::ui {

enum class FontFamily : std::uint8_t {
  Proportional,  // Roboto Mono Regular; the default for every text that names no family
  Monospace,     // ImGui's own font (the console)
  Bold,          // Roboto Mono Bold
  Vfo,           // Roboto Mono Bold Italic, the VFO digits
  Title,         // Roboto Bold, the left panel's title
};
inline constexpr std::size_t FONT_FAMILY_COUNT = 5;

// ImGui's standard body text size, the size of text that names none.
inline constexpr float BODY_TEXT_SIZE = 13.0f;

struct BakedSize {
  FontFamily family;
  float points;
};
// Every size the panels draw. The first entry is the atlas's first font, ImGui's default.
extern const std::span<const BakedSize> BAKED_SIZES;

// The UI scale (pixels per point) rounded up to the next multiple of 0.25; at least 0.25.
[[nodiscard]] float font_scale_step(float pixels_per_point);

class Fonts {
 public:
  // Bakes every font of BAKED_SIZES into `atlas` (cleared first) when the scale step of
  // `pixels_per_point` differs from the one baked last, or nothing was baked into this atlas yet.
  // Returns true when it rebuilt, so the caller uploads the font texture again.
  bool rebuild_for_scale(ImFontAtlas& atlas, float pixels_per_point);

  // The family's font baked at `points`, else at its nearest baked size; nullptr before the first build.
  [[nodiscard]] ImFont* get(FontFamily family, float points) const;
  [[nodiscard]] ImFont* body() const { return get(FontFamily::Proportional, BODY_TEXT_SIZE); }
  [[nodiscard]] float scale_step() const { return step_; }

 private:
  struct Entry {
    float points;
    ImFont* font;
  };
  ImFontAtlas* atlas_ = nullptr;
  float step_ = 0.0f;
  std::array<std::array<Entry, 8>, FONT_FAMILY_COUNT> baked_{};
  std::array<std::size_t, FONT_FAMILY_COUNT> counts_{};
};

}  // namespace rigpanel::ui
