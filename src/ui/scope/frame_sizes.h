#pragma once
// The sizes of what the panel keeps of the scope frames: the RF line and its waterfall ring, the
// audio line, its waterfall rows and the audio waveform.
#include <cstddef>

namespace rigpanel::ui {

inline constexpr std::size_t RF_BINS = 852;
inline constexpr std::size_t WATERFALL_ROWS = 1000;
inline constexpr std::size_t AF_BINS = 192;
inline constexpr std::size_t AF_WATERFALL_ROWS = 75;
inline constexpr std::size_t AF_WAVEFORM_BYTES = 400;

}  // namespace rigpanel::ui
