#pragma once
// What the scope keeps between frames: the RF waterfall ring and the lines of the last frame as the
// intake wrote them, the displayed spectra and S-meter needle as the smoothing moved them, and the
// audio waterfall rows. The left panel draws the audio part and the needle; the shell hands it them.
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "ui/scope/frame_sizes.h"

namespace rigpanel::ui {

struct ScopeState {
  ScopeState();

  std::vector<std::uint8_t> waterfall_intensities;  // WATERFALL_ROWS rows of RF_BINS, every byte 255
  std::uint64_t waterfall_head = 0;                 // the ring row of the newest line
  std::array<std::uint8_t, RF_BINS> spectrum_line;
  std::array<float, RF_BINS> spectrum_smoothed;
  std::array<std::uint8_t, AF_BINS> af_line;
  std::array<float, AF_BINS> af_smoothed;
  std::array<std::uint8_t, AF_WAVEFORM_BYTES> af_waveform;
  std::deque<std::array<std::uint8_t, AF_BINS>> af_waterfall_rows;  // newest first, at most AF_WATERFALL_ROWS
  float smeter_smoothed = -127.0f;
  bool af_row_toggle = false;      // flips with every frame received; a row is kept when it was set
  bool scope_initialised = false;  // set by the first frame ever
};

}  // namespace rigpanel::ui
