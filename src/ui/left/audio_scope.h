#pragma once
// The audio displays of the left panel: the oscilloscope box, the spectrum with the audio
// waterfall image below it, and the frequency axis. Each paints into the rectangle it is given;
// none reacts to input. The geometry and the colours are plain functions, so tests check them
// without a frame.
#include <imgui.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "scope/frame_sizes.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

class AfWaterfallTexture;

// A pixel per audio bin, a line per waterfall row.
inline constexpr int AF_IMAGE_WIDTH = static_cast<int>(scope::AF_BINS);
inline constexpr int AF_IMAGE_HEIGHT = static_cast<int>(scope::AF_WATERFALL_ROWS);
inline constexpr std::size_t AF_WAVEFORM_FIRST_SAMPLE = 5;  // the bytes before it are not drawn
inline constexpr std::size_t AF_TRACE_POINTS = 395;

using AfRow = std::array<std::uint8_t, AF_IMAGE_WIDTH>;
using AfColourTable = std::array<Color32, 256>;

// ---- Pure parts ---------------------------------------------------------------------------------

// The level 0..1 of a byte-scale value (0 strongest, 255 weakest) on the vmin..vmax strength
// scale. A scale without width (vmax not above vmin, or not finite) is a step at vmin: stronger
// than vmin is 1, the rest 0. NaN counts as 0.
[[nodiscard]] float af_level(float byte_value, float vmin, float vmax);
// The waterfall colour of every byte value, blue through light blue to white.
[[nodiscard]] AfColourTable af_colour_table(float vmin, float vmax);
// 192 x 75 RGBA bytes: the newest row at the top, black below the rows there are.
[[nodiscard]] std::vector<std::uint8_t> af_waterfall_image(const std::deque<AfRow>& rows, const AfColourTable& table);

// The trace point of sample `j` (0..394) whose byte is `sample`, in a box from min to max.
[[nodiscard]] ImVec2 af_trace_point(std::size_t j, std::uint8_t sample, ImVec2 min, ImVec2 max);
// The spectrum point of bin `i` (0..191) with level `level`, in a box from min to max.
[[nodiscard]] ImVec2 af_spectrum_point(std::size_t i, float level, ImVec2 min, ImVec2 max);

// ---- Painting -----------------------------------------------------------------------------------

void paint_af_scope(const Painter& painter, ImVec2 min, ImVec2 max, std::span<const std::uint8_t> waveform);

// `texture` is null without a GL context: then no image is made and none drawn. With one,
// the image goes to the texture (made on first use, updated when the picture changed).
void paint_af_fft(const Painter& painter, ImVec2 min, ImVec2 max, std::span<const float> smoothed,
                  const std::deque<AfRow>& rows, float vmin, float vmax, AfWaterfallTexture* texture);

void paint_af_axis(const Painter& painter, ImFont* font, ImVec2 min, ImVec2 max);

}  // namespace rigpanel::ui
