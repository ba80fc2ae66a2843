#include "ui/scope/intake.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace rigpanel::ui {

std::size_t intake_batch(std::span<const RadioFrame> batch, ScopeState& scope) {
  if (batch.empty()) return 0;

  // Older frames of a larger batch would be overwritten within it anyway.
  std::vector<std::uint8_t>& ring = scope.waterfall_intensities;
  const bool ring_usable = ring.size() == WATERFALL_ROWS * RF_BINS;
  const std::size_t rows = ring_usable ? std::min(batch.size(), WATERFALL_ROWS) : 0;
  for (const RadioFrame& frame : batch.last(rows)) {
    scope.waterfall_head = (scope.waterfall_head + WATERFALL_ROWS - 1) % WATERFALL_ROWS;
    std::ranges::copy(frame.spectrum(), ring.begin() + static_cast<std::ptrdiff_t>(scope.waterfall_head * RF_BINS));
  }

  const RadioFrame& newest = batch.back();
  std::ranges::copy(newest.spectrum(), scope.spectrum_line.begin());
  std::ranges::copy(newest.af_spectrum(), scope.af_line.begin());
  std::ranges::copy(newest.af_waveform(), scope.af_waveform.begin());

  for (const RadioFrame& frame : batch) {
    const bool take = scope.af_row_toggle;
    scope.af_row_toggle = !take;
    if (!take) continue;
    std::array<std::uint8_t, AF_BINS> row;
    std::ranges::copy(frame.af_spectrum(), row.begin());
    scope.af_waterfall_rows.push_front(row);
    while (scope.af_waterfall_rows.size() > AF_WATERFALL_ROWS) scope.af_waterfall_rows.pop_back();
  }
  return rows;
}

void intake_radio_frames(Receiver<RadioFrame>& radio_frame_rx, ScopeState& scope, Sender<cat::CatCommand>& commands,
                         graphics::WaterfallComputePipeline* pipeline) {
  std::vector<RadioFrame> batch;
  while (std::optional<RadioFrame> frame = radio_frame_rx.try_recv()) batch.push_back(*frame);
  if (batch.empty()) return;

  const std::size_t rows = intake_batch(batch, scope);

  if (!scope.scope_initialised) {
    scope.scope_initialised = true;
    // Sent once for the life of the process: a full channel loses it for good.
    commands.try_send(cat::CatCommand{cat::command::SetScopeMode{SCOPE_MODE_ON_FIRST_FRAME}});
  }

  // One recolouring for the whole batch, after its last row is in: the same texture as one per row.
  if (pipeline != nullptr) {
    pipeline->compute_new_rows(scope.waterfall_intensities, static_cast<std::uint32_t>(scope.waterfall_head), rows);
  }
}

}  // namespace rigpanel::ui
