#include "graphics/colormap.h"

#include <algorithm>
#include <cmath>

#include "app/utf8.h"

namespace rigpanel::graphics {
namespace {

// The value of one ASCII hex digit, or -1.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Splits `text` into its first `wanted` characters (a lead byte with its continuation bytes; a stray
// continuation byte counts alone) and says how many characters the whole text has, capped at
// `wanted` + 1, which is all the caller needs to know.
// No validation, unlike app/utf8.h: a lead byte takes every continuation byte after it, overlong
// or not, and that count decides whether an alpha pair is read.
struct Characters {
  std::array<std::string_view, 8> first{};
  std::size_t count = 0;
};

Characters split_characters(std::string_view text) {
  Characters out;
  std::size_t i = 0;
  while (i < text.size() && out.count <= out.first.size()) {
    std::size_t end = i + 1;
    while (end < text.size() && is_utf8_continuation(text[end])) ++end;
    if (out.count < out.first.size()) out.first[out.count] = text.substr(i, end - i);
    ++out.count;
    i = end;
  }
  return out;
}

// The byte of characters `index` and `index + 1`, or `fallback` when they are not two hex digits.
int read_pair(const Characters& chars, std::size_t index, int fallback) {
  if (index + 1 >= chars.count) return fallback;
  const std::string_view high = chars.first[index];
  const std::string_view low = chars.first[index + 1];
  if (high.size() != 1 || low.size() != 1) return fallback;
  const int h = hex_digit(high[0]);
  const int l = hex_digit(low[0]);
  if (h < 0 || l < 0) return fallback;
  return h * 16 + l;
}

// Limits to 0..1 with NaN taken as 0 (std::clamp would pass NaN through).
float unit_clamp(float t) {
  if (!(t > 0.0f)) return 0.0f;
  return t < 1.0f ? t : 1.0f;
}

// Clamped so that rounding cannot step an ulp outside the two colours' range.
float blend(float from, float to, float f) { return unit_clamp(from + (to - from) * f); }

Rgba lerp(const Rgba& from, const Rgba& to, float f) {
  return Rgba{blend(from.r, to.r, f), blend(from.g, to.g, f), blend(from.b, to.b, f), blend(from.a, to.a, f)};
}

}  // namespace

Rgba parse_hex_color(std::string_view text) {
  const std::size_t start = text.find_first_not_of('#');
  const Characters chars = split_characters(start == std::string_view::npos ? std::string_view{} : text.substr(start));
  const int red = read_pair(chars, 0, 0);
  const int green = read_pair(chars, 2, 0);
  const int blue = read_pair(chars, 4, 0);
  const int alpha = chars.count == 8 ? read_pair(chars, 6, 255) : 255;
  return Rgba{static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
              static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
}

ColormapLut build_colormap_lut(std::span<const Rgba> palette, float vmin, float vmax) {
  ColormapLut lut;
  if (palette.empty()) {
    lut.fill(Rgba{0.0f, 0.0f, 0.0f, 1.0f});
    return lut;
  }
  if (palette.size() == 1) {
    lut.fill(palette.front());
    return lut;
  }
  const std::size_t last = palette.size() - 1;
  const float span = static_cast<float>(last);
  for (std::size_t i = 0; i < COLORMAP_ENTRIES; ++i) {
    const float t = unit_clamp((static_cast<float>(i) - vmin) / (vmax - vmin));
    const float pos = (1.0f - t) * span;  // finite, 0..span
    const auto k = static_cast<std::size_t>(std::floor(pos));
    lut[i] = k >= last ? palette[last] : lerp(palette[k], palette[k + 1], pos - std::trunc(pos));
  }
  return lut;
}

ColormapLut build_colormap_lut(const std::vector<std::string>& palette_hex, float vmin, float vmax) {
  std::vector<Rgba> palette;
  palette.reserve(palette_hex.size());
  for (const std::string& text : palette_hex) palette.push_back(parse_hex_color(text));
  return build_colormap_lut(palette, vmin, vmax);
}

std::uint8_t unorm8(float channel) {
  return static_cast<std::uint8_t>(std::lround(unit_clamp(channel) * 255.0f));
}

std::vector<std::uint8_t> waterfall_reference_pixels(std::span<const std::uint8_t> ring, std::uint32_t head_y,
                                                     const ColormapLut& lut) {
  std::array<std::array<std::uint8_t, 4>, COLORMAP_ENTRIES> bytes{};
  for (std::size_t i = 0; i < COLORMAP_ENTRIES; ++i) {
    bytes[i] = {unorm8(lut[i].r), unorm8(lut[i].g), unorm8(lut[i].b), unorm8(lut[i].a)};
  }
  std::vector<std::uint8_t> pixels(WATERFALL_RING_BYTES * 4);
  for (std::uint32_t y = 0; y < WATERFALL_HEIGHT; ++y) {
    const std::size_t ring_row = (y + head_y % WATERFALL_HEIGHT) % WATERFALL_HEIGHT;
    for (std::uint32_t x = 0; x < WATERFALL_WIDTH; ++x) {
      const std::size_t offset = ring_row * WATERFALL_WIDTH + x;
      const std::uint8_t level = offset < ring.size() ? ring[offset] : 255;
      std::copy(bytes[level].begin(), bytes[level].end(), pixels.begin() + (std::size_t{y} * WATERFALL_WIDTH + x) * 4);
    }
  }
  return pixels;
}

}  // namespace rigpanel::graphics
