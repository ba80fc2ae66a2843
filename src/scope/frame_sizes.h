#pragma once
// The scope's sizes, defined once for the reader, the GPU waterfall and the panel: the level blocks of
// one frame, and how many rows each waterfall keeps on show (newest on top).
#include <cstddef>

namespace rigpanel::scope {

inline constexpr std::size_t RF_BINS = 852;            // RF spectrum, left to right
inline constexpr std::size_t AF_BINS = 192;            // audio spectrum
inline constexpr std::size_t AF_WAVEFORM_BYTES = 400;  // audio waveform, unsigned samples, 128 is zero

inline constexpr std::size_t WATERFALL_ROWS = 1000;  // RF waterfall: one row of RF_BINS per frame
inline constexpr std::size_t AF_WATERFALL_ROWS = 75;  // audio waterfall: rows of AF_BINS

}  // namespace rigpanel::scope
