#pragma once
// Scope frames into the RF waterfall ring, the displayed lines and the audio waterfall.
//
// The ring holds WATERFALL_ROWS rows of RF_BINS level bytes and is never shifted: each new row goes
// one row up (wrapping from 0 to 999) and `head` names the newest, so row head + k holds the line
// k frames older. The GPU colours from head downwards (graphics/renderer.h); the shell drains the
// channel, runs intake_batch and then recolours once for the whole batch.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "scope/waterfall_reader.h"
#include "ui/scope/frame_sizes.h"

namespace rigpanel::ui {

using scope::RadioFrame;

// The scope mode the radio is switched to when the first frame arrives.
inline constexpr std::uint8_t SCOPE_MODE_ON_FIRST_FRAME = 4;

// What a batch writes: the application's fields, or a test's own.
struct ScopeBuffers {
  std::span<std::uint8_t> ring;  // WATERFALL_ROWS * RF_BINS bytes
  std::uint64_t& head;
  std::array<std::uint8_t, RF_BINS>& spectrum_line;
  std::array<std::uint8_t, AF_BINS>& af_line;
  std::array<std::uint8_t, AF_WAVEFORM_BYTES>& af_waveform;
  std::deque<std::array<std::uint8_t, AF_BINS>>& af_rows;  // newest first, at most AF_WATERFALL_ROWS
  bool& af_row_toggle;
};

// One batch of frames in arrival order: the newest WATERFALL_ROWS go into the ring, oldest first;
// the newest frame's blocks replace the held lines; every second frame received since start adds an
// audio row. Returns the number of ring rows written (0 for an empty batch, which changes nothing).
std::size_t intake_batch(std::span<const RadioFrame> batch, const ScopeBuffers& out);

}  // namespace rigpanel::ui
