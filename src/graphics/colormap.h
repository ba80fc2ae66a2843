#pragma once
// The waterfall's colour table and its CPU reference. No GL here: the fuzz build compiles this alone.
//
// Level bytes are inverted (0 strongest, 255 weakest). All scaling and palette blending happens once,
// when the 256-entry table is built; the compute shader only looks colours up.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scope/frame_sizes.h"

namespace rigpanel::graphics {

// The ring and its texture: a column per RF bin, a row per frame the waterfall keeps.
inline constexpr std::uint32_t WATERFALL_WIDTH = scope::RF_BINS;
inline constexpr std::uint32_t WATERFALL_HEIGHT = scope::WATERFALL_ROWS;
inline constexpr std::size_t WATERFALL_RING_BYTES = std::size_t{WATERFALL_WIDTH} * WATERFALL_HEIGHT;
inline constexpr std::size_t COLORMAP_ENTRIES = 256;

// A colour as four channels from 0 to 1.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
  bool operator==(const Rgba&) const = default;
};

using ColormapLut = std::array<Rgba, COLORMAP_ENTRIES>;

// One palette text to a colour. Every leading '#' is dropped; the next characters are read in pairs
// as RR GG BB, and AA only when exactly eight characters remain (counted as UTF-8 code points). A pair
// that is not two ASCII hex digits, or is missing, gives 0 for red, green and blue and 255 for alpha.
// Characters after the sixth are otherwise ignored. Never fails.
Rgba parse_hex_color(std::string_view text);

// Entry i is the colour of level byte i: a byte of `vmax` or more takes the first palette colour, one
// of `vmin` or less the last, bytes between blend linearly along the palette. No colours: opaque black;
// one colour: that colour everywhere. With vmin == vmax the byte equal to both takes the last colour;
// a NaN bound reads as the lower end of the scale (the last colour).
ColormapLut build_colormap_lut(std::span<const Rgba> palette, float vmin, float vmax);

// The same from the palette texts of the settings, in list order.
ColormapLut build_colormap_lut(const std::vector<std::string>& palette_hex, float vmin, float vmax);

// A channel as an 8-bit unsigned-normalised texture stores it (round to nearest, clamped).
std::uint8_t unorm8(float channel);

// What the GPU draws, computed on the CPU: `ring` holds WATERFALL_HEIGHT rows of WATERFALL_WIDTH level
// bytes; texture row y shows ring row (y + head_y) % WATERFALL_HEIGHT (head_y taken modulo the ring). Returns RGBA8 pixels, top row
// first, WATERFALL_WIDTH * 4 bytes per row. Shorter rings read as 255 where bytes are missing.
std::vector<std::uint8_t> waterfall_reference_pixels(std::span<const std::uint8_t> ring, std::uint32_t head_y,
                                                     const ColormapLut& lut);

}  // namespace rigpanel::graphics
