#pragma once
// The SPECTRUM tab: the smoothed RF spectrum over a dB grid with a centre marker, a 2-point separator,
// and the GPU-coloured RF waterfall below, its columns aligned with the spectrum's bins.
// draw_scope_view paints it; the arithmetic is apart so that it can be checked alone.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "settings/settings.h"
#include "ui/widgets/frame_context.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

// What the SPECTRUM tab hands to the scope view.
struct ScopeViewParams {
  float width = 0.0f;
  float spectrum_height = 0.0f;
  float waterfall_height = 0.0f;
  std::uint64_t crop_start = 0;
  std::uint64_t crop_end = 0;
  std::uint64_t bin_count = 0;  // 0 when the crop is empty or reversed: nothing is drawn
  float vmin = 0.0f;
  float vmax = 0.0f;
  float grid_width = 1.0f;
  Color32 grid_colour;
  Color32 centre_marker;
  std::span<const float> spectrum;
  std::optional<ImTextureID> waterfall_texture;
  const settings::AppSettings* settings = nullptr;
};

// The spectrum over the waterfall in the current layout, `params.width` wide.
void draw_scope_view(const ScopeViewParams& params, FrameContext& frame);

// The bins shown: spectrum bins start .. start + count, the waterfall's columns start / 852 to
// (start + count) / 852 of the texture.
struct CropBins {
  std::uint64_t start = 0;
  std::uint64_t count = 0;
};

// Only a crop that ends after it starts and within the 852 bins is drawn; anything else draws no
// curve and no waterfall image (the grid and the marker still show).
[[nodiscard]] std::optional<CropBins> drawable_crop(std::uint64_t start, std::uint64_t end);

// How high an inverted level stands, 0 (bottom) to 1 (top): `vmin` or less at the top, `vmax` or
// more at the bottom; heights below `squelch` drop to 0. With vmin == vmax a value at or below the
// bound is at the top, one above it at the bottom; a value that is not a number lies on the bottom.
[[nodiscard]] float curve_height(float value, float vmin, float vmax, float squelch);

// The count + 1 points of the curve across the area from `min` to `max` (replacing `points`); bins
// past the end of `spectrum` read its last value. No points for an empty spectrum.
void build_curve(std::span<const float> spectrum, CropBins crop, ImVec2 min, ImVec2 max, float vmin, float vmax,
                 float squelch, std::vector<ImVec2>& points);

// A colour text as the settings give it: "#" then 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB,
// RRGGBBAA; a short form's digits doubled), alpha straight. Anything else is no colour.
[[nodiscard]] std::optional<Color32> parse_colour_text(std::string_view text);
// The curve's fill and outline from their settings, premultiplied, or their fallbacks.
[[nodiscard]] Color32 spectrum_fill_colour(std::string_view text);
[[nodiscard]] Color32 spectrum_outline_colour(std::string_view text);

}  // namespace rigpanel::ui
