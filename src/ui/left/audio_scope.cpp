/*
 * Draws the audio oscilloscope, the audio spectrum with its waterfall picture, and the kHz axis
 * labels, and builds the waterfall's RGBA pixels. Byte values are inverted (0 strongest). af_level
 * maps them to 0..1 on the vmin..vmax scale, and af_colour_table turns that mapping into 256
 * colours that af_waterfall_image looks each byte up in. paint_af_fft draws the spectrum fill and
 * curve from the smoothed bins, then builds the picture, hands it to the texture and draws the
 * texture below the spectrum band. The point functions hold the geometry so it can be checked
 * apart from drawing.
 */
#include "ui/left/audio_scope.h"

#include <algorithm>
#include <cmath>

#include "ui/left/af_waterfall_texture.h"
#include "ui/left/style.h"

namespace rigpanel::ui {

namespace style = left_panel_style;

namespace {

// A product cut toward zero after clamping to 0..255, so no float-to-int conversion leaves range.
std::uint8_t channel(float v) {
  // The negated test also sends NaN to 0; the cast then truncates, so 149.9 becomes 149.
  if (!(v > 0.0f)) return 0;
  return static_cast<std::uint8_t>(std::min(v, 255.0f));
}

void paint_background(const Painter& painter, ImVec2 min, ImVec2 max) {
  painter.rect_filled(min, max, style::AF_BACKGROUND, style::AF_ROUNDING);
}

void vertical_grid(const Painter& painter, ImVec2 min, ImVec2 max, float bottom, int parts) {
  const float w = max.x - min.x;
  // k runs from 1 to parts - 1, so the box edges get no line: with parts 4 across 200 points,
  // lines fall at 50, 100 and 150.
  for (int k = 1; k < parts; ++k) {
    const float x = min.x + w * static_cast<float>(k) / static_cast<float>(parts);
    painter.line(ImVec2(x, min.y), ImVec2(x, bottom), style::AF_GRID, style::AF_GRID_WIDTH);
  }
}

void horizontal_grid_line(const Painter& painter, ImVec2 min, ImVec2 max, float y) {
  painter.line(ImVec2(min.x, y), ImVec2(max.x, y), style::AF_GRID, style::AF_GRID_WIDTH);
}

// The translucent area under the spectrum: two vertices per bin, on the base and on the curve.
void paint_spectrum_fill(const Painter& painter, const std::array<ImVec2, AF_IMAGE_WIDTH>& points, float base) {
  ImDrawList* list = painter.list();
  constexpr int BINS = AF_IMAGE_WIDTH;
  const PremultipliedScope premultiplied(list);
  const ImU32 colour = IM_COL32(style::AF_SPECTRUM_FILL.r, style::AF_SPECTRUM_FILL.g, style::AF_SPECTRUM_FILL.b,
                                style::AF_SPECTRUM_FILL.a);
  // The reserve must match the writes exactly: two vertices per bin and six indices for each of
  // the BINS - 1 quads between neighbouring bins.
  list->PrimReserve((BINS - 1) * 6, BINS * 2);
  // The font atlas's white pixel lets these vertices sample as plain colour.
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  // Indices are absolute vertex numbers in the list, so they are counted from the first vertex
  // written here.
  const auto first = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
  for (const ImVec2& p : points) {
    // Vertex 2k lies on the base and vertex 2k + 1 on the curve, for bin k.
    list->PrimWriteVtx(ImVec2(p.x, base), uv, colour);
    list->PrimWriteVtx(p, uv, colour);
  }
  for (int i = 1; i < BINS; ++i) {
    // For i = 1, v is first + 2, giving triangles (first, first+1, first+3) and (first, first+3,
    // first+2), which cover the quad between bins 0 and 1.
    const auto v = static_cast<ImDrawIdx>(first + 2 * i);
    list->PrimWriteIdx(static_cast<ImDrawIdx>(v - 2));
    list->PrimWriteIdx(static_cast<ImDrawIdx>(v - 1));
    list->PrimWriteIdx(static_cast<ImDrawIdx>(v + 1));
    list->PrimWriteIdx(static_cast<ImDrawIdx>(v - 2));
    list->PrimWriteIdx(static_cast<ImDrawIdx>(v + 1));
    list->PrimWriteIdx(v);
  }
}

}  // namespace

float af_level(float byte_value, float vmin, float vmax) {
  // Example: vmin 50, vmax 150 and byte 155 give strength 100 and level 0.5.
  const float strength = 255.0f - byte_value;
  const float span = vmax - vmin;
  // A zero, negative or NaN span makes the scale a step at vmin.
  if (!(span > 0.0f)) return strength > vmin ? 1.0f : 0.0f;
  const float level = (strength - vmin) / span;
  if (!(level > 0.0f)) return 0.0f;
  return std::min(level, 1.0f);
}

AfColourTable af_colour_table(float vmin, float vmax) {
  AfColourTable table{};
  for (int b = 0; b < 256; ++b) {
    const float t = af_level(static_cast<float>(b), vmin, vmax);
    // Both halves give (0, 150, 255) at t = 0.5. Below it, green rises 0..150 and blue rises
    // 80..255. Above it, red rises 0..255 and green rises 150..255 with blue held at 255.
    if (t < 0.5f) {
      const float u = 2.0f * t;
      table[b] = rgb(0, channel(150.0f * u), static_cast<std::uint8_t>(80 + channel(175.0f * u)));
    } else {
      const float u = 2.0f * (t - 0.5f);
      table[b] = rgb(channel(255.0f * u), static_cast<std::uint8_t>(150 + channel(105.0f * u)), 255);
    }
  }
  return table;
}

std::vector<std::uint8_t> af_waterfall_image(const std::deque<AfRow>& rows, const AfColourTable& table) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(AF_IMAGE_WIDTH) * AF_IMAGE_HEIGHT * 4, 0);
  // Alpha is set to 255 everywhere, so lines with no row stay opaque black.
  for (std::size_t px = 3; px < image.size(); px += 4) image[px] = 255;
  // Rows beyond the image height are ignored; rows[0] fills the top line.
  const std::size_t count = std::min(rows.size(), static_cast<std::size_t>(AF_IMAGE_HEIGHT));
  std::uint8_t* out = image.data();
  for (std::size_t r = 0; r < count; ++r) {
    // Each AfRow is exactly one image line wide, so out stays aligned; the skip of 4 leaves alpha
    // untouched.
    for (std::uint8_t b : rows[r]) {
      const Color32 c = table[b];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out += 4;
    }
  }
  return image;
}

ImVec2 af_trace_point(std::size_t j, std::uint8_t sample, ImVec2 min, ImVec2 max) {
  const float w = max.x - min.x;
  const float h = max.y - min.y;
  const float x = min.x + static_cast<float>(j) / static_cast<float>(AF_TRACE_POINTS - 1) * w;
  // Sample 128 sits on the middle line, 0 at min.y and 255 just above max.y, so larger bytes plot
  // lower.
  const float y = (min.y + max.y) * 0.5f + (static_cast<float>(sample) - 128.0f) / 128.0f * h * 0.5f;
  return {x, y};
}

ImVec2 af_spectrum_point(std::size_t i, float level, ImVec2 min, ImVec2 max) {
  const float w = max.x - min.x;
  // Level 0 sits on the band's bottom line and level 1 reaches min.y.
  const float base = min.y + style::AF_SPECTRUM_BAND;
  return {min.x + static_cast<float>(i) / static_cast<float>(AF_IMAGE_WIDTH - 1) * w,
          base - style::AF_SPECTRUM_BAND * level};
}

void paint_af_scope(const Painter& painter, ImVec2 min, ImVec2 max, std::span<const std::uint8_t> waveform) {
  paint_background(painter, min, max);
  vertical_grid(painter, min, max, max.y, 4);
  const float h = max.y - min.y;
  for (int k = 1; k < 4; ++k) horizontal_grid_line(painter, min, max, min.y + h * static_cast<float>(k) / 4.0f);

  // With fewer than AF_WAVEFORM_FIRST_SAMPLE + AF_TRACE_POINTS bytes, only the background and grid
  // are drawn.
  if (waveform.size() < AF_WAVEFORM_FIRST_SAMPLE + AF_TRACE_POINTS) return;
  std::array<ImVec2, AF_TRACE_POINTS> trace;
  for (std::size_t j = 0; j < AF_TRACE_POINTS; ++j) {
    trace[j] = af_trace_point(j, waveform[j + AF_WAVEFORM_FIRST_SAMPLE], min, max);
  }
  painter.polyline(trace.data(), static_cast<int>(trace.size()), style::AF_TRACE, style::AF_TRACE_WIDTH);
}

void paint_af_fft(const Painter& painter, ImVec2 min, ImVec2 max, std::span<const float> smoothed,
                  const std::deque<AfRow>& rows, float vmin, float vmax, AfWaterfallTexture* texture) {
  paint_background(painter, min, max);
  const float base = min.y + style::AF_SPECTRUM_BAND;
  // The vertical lines stop at the band's bottom and leave the waterfall clear.
  vertical_grid(painter, min, max, base, 8);
  for (float y : {15.0f, 30.0f, 45.0f}) horizontal_grid_line(painter, min, max, min.y + y);

  // With fewer bins than the image width, no curve or fill is drawn; bins beyond the width are
  // ignored.
  if (smoothed.size() >= static_cast<std::size_t>(AF_IMAGE_WIDTH)) {
    std::array<ImVec2, AF_IMAGE_WIDTH> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      points[i] = af_spectrum_point(i, af_level(smoothed[i], vmin, vmax), min, max);
    }
    paint_spectrum_fill(painter, points, base);
    painter.polyline(points.data(), static_cast<int>(points.size()), style::AF_SPECTRUM_LINE,
                     style::AF_SPECTRUM_LINE_WIDTH);
  }
  painter.line(ImVec2(min.x, base), ImVec2(max.x, base), style::AF_BASE_LINE, style::AF_BASE_LINE_WIDTH);

  if (texture == nullptr) return;
  // The colour table and picture are rebuilt every frame; the texture skips the upload when
  // nothing changed.
  const std::vector<std::uint8_t> image = af_waterfall_image(rows, af_colour_table(vmin, vmax));
  texture->update(image);
  // The id is asked for separately, so whatever the texture already holds is still drawn when this
  // update did not upload.
  const std::optional<ImTextureID> id = texture->id();
  if (!id) return;
  // The whole texture (UV 0..1) is stretched from AF_IMAGE_OFFSET below the top down to the box
  // bottom.
  painter.list()->AddImage(*id, ImVec2(min.x, min.y + style::AF_IMAGE_OFFSET), max, ImVec2(0.0f, 0.0f),
                           ImVec2(1.0f, 1.0f), IM_COL32_WHITE);
}

void paint_af_axis(const Painter& painter, ImFont* font, ImVec2 min, ImVec2 max) {
  if (font == nullptr) font = ImGui::GetFont();
  const float w = max.x - min.x;
  const float mid = (min.y + max.y) * 0.5f;
  const float size = style::AF_AXIS_SIZE;
  auto width_of = [&](const char* text) { return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text).x; };
  // Text is placed by its top-left corner; centre it on the row's middle.
  const float top = mid - size * 0.5f;
  painter.text(font, size, ImVec2(min.x, top), style::AF_AXIS_TEXT, "0");
  const struct {
    const char* text;
    float at;
  } middles[] = {{"1.0k", 0.25f}, {"2.0k", 0.5f}, {"3.0k", 0.75f}};
  for (const auto& m : middles) {
    // The middle labels are centred on the quarter points. "0" starts at min.x and "4.0k" ends at
    // max.x, so both stay inside the box.
    painter.text(font, size, ImVec2(min.x + w * m.at - width_of(m.text) * 0.5f, top), style::AF_AXIS_TEXT, m.text);
  }
  painter.text(font, size, ImVec2(max.x - width_of("4.0k"), top), style::AF_AXIS_TEXT, "4.0k");
}

}  // namespace rigpanel::ui
