/*
 * Pure helpers validate the crop, place the curve's points and read colour texts; draw_scope_view
 * uses them to stack three layout items with no spacing: the spectrum, the separator and the
 * waterfall. Each area is painted only when ImGui reports it visible and its size is above zero.
 * The spectrum is clipped to its area and painted as background, then grid, then fill and outline,
 * then centre marker. shown_crop gives the curve and the waterfall image the same bins, so the
 * texture columns line up with the curve.
 */
#include "ui/scope/view.h"

#include <algorithm>
#include <cmath>

#include "ui/scope/frame_sizes.h"
#include "ui/scope/style.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/fonts.h"

namespace rigpanel::ui {

std::optional<CropBins> drawable_crop(std::uint64_t start, std::uint64_t end) {
  // Start 100 and end 500 give 400 bins from 100; equal ends are refused, so a returned count is
  // never 0.
  if (end <= start || end > RF_BINS) return std::nullopt;
  return CropBins{start, end - start};
}

float curve_height(float value, float vmin, float vmax, float squelch) {
  // With vmin 0, vmax 255 and value 51, the norm is 0.2 and the height 0.8, which a squelch of 0.1
  // leaves alone. A NaN norm, from a NaN value or infinite bounds, becomes 1, the bottom.
  float norm = vmax == vmin ? (value <= vmin ? 0.0f : 1.0f) : (value - vmin) / (vmax - vmin);
  if (std::isnan(norm)) norm = 1.0f;
  const float height = 1.0f - std::clamp(norm, 0.0f, 1.0f);
  return height < squelch ? 0.0f : height;
}

void build_curve(std::span<const float> spectrum, CropBins crop, ImVec2 min, ImVec2 max, float vmin, float vmax,
                 float squelch, std::vector<ImVec2>& points) {
  points.clear();
  if (spectrum.empty() || crop.count == 0) return;
  points.reserve(crop.count + 1);
  const float w = max.x - min.x;
  const float h = max.y - min.y;
  // Reads are held to the last bin that both the span and RF_BINS allow, because the final point
  // reads one bin past the crop's end.
  const std::uint64_t last_bin = std::min<std::uint64_t>(spectrum.size(), RF_BINS) - 1;
  // There are count + 1 points so that the last one lands on max.x: a 4-bin crop over a width of
  // 100 puts them at 0, 25, 50, 75 and 100.
  for (std::uint64_t p = 0; p <= crop.count; ++p) {
    const float v = spectrum[std::min(crop.start + p, last_bin)];
    const float x = min.x + static_cast<float>(p) * w / static_cast<float>(crop.count);
    points.emplace_back(x, max.y - curve_height(v, vmin, vmax, squelch) * h);
  }
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color32> parse_colour_text(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  const std::size_t n = digits.size();
  // Only the lengths of the four accepted forms pass, and every character must then be a hex digit
  // before any channel is read.
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  if (!std::ranges::all_of(digits, [](char c) { return hex_digit(c) >= 0; })) return std::nullopt;

  const bool short_form = n <= 4;
  const auto channel = [&](std::size_t i) -> std::uint8_t {
    // A short digit times 17 doubles it: "#f80" gives 255, 136, 0, and alpha 255 because it has no
    // fourth digit.
    if (short_form) return static_cast<std::uint8_t>(hex_digit(digits[i]) * 17);
    return static_cast<std::uint8_t>(hex_digit(digits[2 * i]) * 16 + hex_digit(digits[2 * i + 1]));
  };
  const bool has_alpha = n == 4 || n == 8;
  return Color32{channel(0), channel(1), channel(2), has_alpha ? channel(3) : std::uint8_t{255}};
}

Color32 spectrum_fill_colour(std::string_view text) {
  const Color32 c = parse_colour_text(text).value_or(SCOPE_FILL_FALLBACK_STRAIGHT);
  // Parsed colours and the fallback both have straight alpha; converting here draws the alpha-60
  // fallback the same way as a parsed colour.
  return premultiplied(c.r, c.g, c.b, c.a);
}

Color32 spectrum_outline_colour(std::string_view text) {
  const Color32 c = parse_colour_text(text).value_or(SCOPE_OUTLINE_FALLBACK);
  return premultiplied(c.r, c.g, c.b, c.a);
}

namespace {

// A colour for shapes put straight onto the list; while it lives a translucent one is blended as
// premultiplied. Painter switches the blend per shape, this lets several shapes share one switch.
class ShapeColour {
 public:
  ShapeColour(ImDrawList* list, Color32 c) : packed_(IM_COL32(c.r, c.g, c.b, c.a)) {
    if (c.a != 255) blend_.emplace(list);
  }
  [[nodiscard]] ImU32 packed() const { return packed_; }

 private:
  std::optional<PremultipliedScope> blend_;
  ImU32 packed_;
};

// Non-finite or negative sizes would make ImGui lay out backwards.
float extent(float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; }

struct Area {
  ImVec2 min;
  ImVec2 max;
  bool visible;
};

// The bins both the curve and the image show: a drawable crop of the count the caller expects.
std::optional<CropBins> shown_crop(const ScopeViewParams& p) {
  const std::optional<CropBins> crop = drawable_crop(p.crop_start, p.crop_end);
  // A crop whose count differs from bin_count, which covers every case with bin_count 0, draws
  // neither the curve nor the image.
  if (!crop || crop->count != p.bin_count) return std::nullopt;
  return crop;
}

Area allocate(float width, float height) {
  ImGui::Dummy(ImVec2(width, height));
  // The Dummy reserves layout space. Its item rect becomes the area, and IsItemVisible lets a part
  // that is out of view skip painting.
  return {ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), ImGui::IsItemVisible()};
}

void paint_grid(ImDrawList* list, const ScopeViewParams& p, ImVec2 min, ImVec2 max, ImFont* font) {
  const float w = max.x - min.x;
  const float h = max.y - min.y;
  {
    // The braces end this colour's blend before the labels are drawn; Painter handles blending for
    // each shape it draws.
    const ShapeColour grid(list, p.grid_colour);
    for (int k = 1; k < SCOPE_VERTICAL_DIVISIONS; ++k) {
      const float x = min.x + static_cast<float>(k) * w / SCOPE_VERTICAL_DIVISIONS;
      list->AddLine(ImVec2(x, min.y), ImVec2(x, max.y), grid.packed(), p.grid_width);
    }
    // e includes SCOPE_DB_DIVISIONS, giving seven lines; the label loop below stops one short, so
    // the bottom line has no label.
    for (int e = 0; e <= SCOPE_DB_DIVISIONS; ++e) {
      const float y = min.y + static_cast<float>(e) * h / SCOPE_DB_DIVISIONS;
      list->AddLine(ImVec2(min.x, y), ImVec2(max.x, y), grid.packed(), p.grid_width);
    }
  }
  const Painter painter(list);
  for (int e = 0; e < SCOPE_DB_DIVISIONS; ++e) {
    const float y = min.y + static_cast<float>(e) * h / SCOPE_DB_DIVISIONS;
    painter.text(font, SCOPE_DB_LABEL_SIZE, ImVec2(min.x + SCOPE_DB_LABEL_INSET_X, y + SCOPE_DB_LABEL_INSET_Y),
                 SCOPE_DB_LABEL, SCOPE_DB_LABELS[static_cast<std::size_t>(e)]);
  }
}

// Two vertices per point, on the bottom edge and on the curve, joined by two triangles per step.
void paint_fill(ImDrawList* list, std::span<const ImVec2> points, float bottom, Color32 fill) {
  if (points.size() < 2 || fill.a == 0) return;
  const ShapeColour colour(list, fill);
  const int n = static_cast<int>(points.size()) - 1;
  // Each of the n steps needs two triangles (6 indices), and each of the n + 1 points needs two
  // vertices.
  list->PrimReserve(6 * n, 2 * n + 2);
  // Read before any vertex is written, so it is the index that the first bottom vertex gets.
  const auto base = static_cast<int>(list->_VtxCurrentIdx);
  const auto idx = [&](int k) { return static_cast<ImDrawIdx>(base + k); };
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  for (const ImVec2& pt : points) {
    list->PrimWriteVtx(ImVec2(pt.x, bottom), uv, colour.packed());
    list->PrimWriteVtx(pt, uv, colour.packed());
  }
  for (int i = 1; i <= n; ++i) {
    // Vertex 2k is point k on the bottom edge and 2k + 1 is point k on the curve. For two points
    // the indices are 0, 1, 3 and 0, 3, 2, a quad between the curve and the bottom.
    for (int k : {2 * i - 2, 2 * i - 1, 2 * i + 1, 2 * i - 2, 2 * i + 1, 2 * i}) list->PrimWriteIdx(idx(k));
  }
}

void paint_centre_marker(ImDrawList* list, Color32 colour, ImVec2 min, ImVec2 max) {
  const float cx = std::clamp(min.x + (max.x - min.x) * 0.5f, min.x, max.x);
  {
    const ShapeColour marker(list, colour);
    // The triangle is 12 points wide at 6 below the top edge and points down to 14, where the line
    // begins.
    list->AddTriangleFilled(ImVec2(cx - SCOPE_MARKER_HALF_WIDTH, min.y + SCOPE_MARKER_TOP),
                            ImVec2(cx + SCOPE_MARKER_HALF_WIDTH, min.y + SCOPE_MARKER_TOP),
                            ImVec2(cx, min.y + SCOPE_MARKER_TIP), marker.packed());
  }
  Painter(list).line(ImVec2(cx, min.y + SCOPE_MARKER_TIP), ImVec2(cx, max.y), colour, SCOPE_MARKER_LINE_WIDTH);
}

void paint_spectrum(const ScopeViewParams& p, const FrameContext& frame, ImVec2 min, ImVec2 max) {
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->PushClipRect(min, max, true);
  const Painter painter(list);
  painter.rect_filled(min, max, SCOPE_BACKGROUND);
  // If there are no fonts, or none at that size, the grid labels use ImGui's current font.
  ImFont* font = frame.fonts != nullptr ? frame.fonts->get(FontFamily::Proportional, SCOPE_DB_LABEL_SIZE) : nullptr;
  paint_grid(list, p, min, max, font != nullptr ? font : ImGui::GetFont());

  if (const std::optional<CropBins> crop = shown_crop(p)) {
    // Without settings the squelch is 0 and both colour texts are empty, which parse as no colour,
    // so both fallbacks are used.
    const float squelch = p.settings != nullptr ? p.settings->dsp_visual_squelch : 0.0f;
    std::vector<ImVec2> points;
    build_curve(p.spectrum, *crop, min, max, p.vmin, p.vmax, squelch, points);
    const std::string_view fill_text = p.settings != nullptr ? p.settings->spectrum_fill_hex : std::string_view();
    const std::string_view line_text = p.settings != nullptr ? p.settings->spectrum_line_hex : std::string_view();
    paint_fill(list, points, max.y, spectrum_fill_colour(fill_text));
    painter.polyline(points.data(), static_cast<int>(points.size()), spectrum_outline_colour(line_text),
                     SCOPE_OUTLINE_WIDTH);
  }

  paint_centre_marker(list, p.centre_marker, min, max);
  list->PopClipRect();
}

void paint_waterfall(const ScopeViewParams& p, ImVec2 min, ImVec2 max) {
  const std::optional<CropBins> crop = shown_crop(p);
  if (!p.waterfall_texture || !crop) return;
  // u covers all RF_BINS columns of the texture: a crop that starts a quarter of the way in and
  // covers half the bins samples u from 0.25 to 0.75.
  const float u0 = static_cast<float>(crop->start) / RF_BINS;
  const float u1 = static_cast<float>(crop->start + crop->count) / RF_BINS;
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->PushClipRect(min, max, true);
  list->AddImage(*p.waterfall_texture, min, max, ImVec2(u0, 0.0f), ImVec2(u1, 1.0f), to_imgui(SCOPE_WATERFALL_TINT));
  list->PopClipRect();
}

}  // namespace

void draw_scope_view(const ScopeViewParams& params, FrameContext& frame) {
  const float width = extent(params.width);
  const float spectrum_height = extent(params.spectrum_height);
  // The separator's 2 points come out of the waterfall height, so the three items fill exactly the
  // spectrum height plus the waterfall height; the outer extent holds a waterfall height under 2
  // at 0.
  const float waterfall_height = extent(extent(params.waterfall_height) - SCOPE_SEPARATOR_HEIGHT);

  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));

  const Area spectrum = allocate(width, spectrum_height);
  note_item("scope_spectrum");
  if (spectrum.visible && width > 0.0f && spectrum_height > 0.0f) {
    paint_spectrum(params, frame, spectrum.min, spectrum.max);
  }

  const Area separator = allocate(width, SCOPE_SEPARATOR_HEIGHT);
  // The separator is drawn whenever there is width, without the visibility check the other two
  // areas use.
  if (width > 0.0f) Painter(ImGui::GetWindowDrawList()).rect_filled(separator.min, separator.max, SCOPE_SEPARATOR);

  const Area waterfall = allocate(width, waterfall_height);
  note_item("scope_waterfall");
  if (waterfall.visible && width > 0.0f && waterfall_height > 0.0f) paint_waterfall(params, waterfall.min, waterfall.max);

  ImGui::PopStyleVar();
}

}  // namespace rigpanel::ui
