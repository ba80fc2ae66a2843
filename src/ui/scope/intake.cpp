#include "ui/scope/intake.h"

#include <algorithm>

namespace rigpanel::ui {

std::size_t intake_batch(std::span<const RadioFrame> batch, const ScopeBuffers& out) {
  if (batch.empty()) return 0;

  // Older frames of a larger batch would be overwritten within it anyway.
  const bool ring_usable = out.ring.size() == WATERFALL_ROWS * RF_BINS;
  const std::size_t rows = ring_usable ? std::min(batch.size(), WATERFALL_ROWS) : 0;
  for (const RadioFrame& frame : batch.last(rows)) {
    out.head = (out.head + WATERFALL_ROWS - 1) % WATERFALL_ROWS;
    std::ranges::copy(frame.spectrum(), out.ring.begin() + static_cast<std::ptrdiff_t>(out.head * RF_BINS));
  }

  const RadioFrame& newest = batch.back();
  std::ranges::copy(newest.spectrum(), out.spectrum_line.begin());
  std::ranges::copy(newest.af_spectrum(), out.af_line.begin());
  std::ranges::copy(newest.af_waveform(), out.af_waveform.begin());

  for (const RadioFrame& frame : batch) {
    const bool take = out.af_row_toggle;
    out.af_row_toggle = !take;
    if (!take) continue;
    std::array<std::uint8_t, AF_BINS> row;
    std::ranges::copy(frame.af_spectrum(), row.begin());
    out.af_rows.push_front(row);
    while (out.af_rows.size() > AF_WATERFALL_ROWS) out.af_rows.pop_back();
  }
  return rows;
}

}  // namespace rigpanel::ui
