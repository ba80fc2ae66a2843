#include "ui/scope/intake.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "graphics/renderer.h"
#include "ui/shell/panels.h"

namespace rigpanel::ui {

ScopeBuffers scope_buffers(RigpanelApp& app) {
  return {app.waterfall_intensities, app.waterfall_head, app.spectrum_line, app.af_line,
          app.af_waveform,           app.af_waterfall_rows, app.af_row_toggle};
}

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

void intake_radio_frames(RigpanelApp& app) {
  std::vector<RadioFrame> batch;
  while (std::optional<RadioFrame> frame = app.radio_frame_rx.try_recv()) batch.push_back(*frame);
  if (batch.empty()) return;

  const std::size_t rows = intake_batch(batch, scope_buffers(app));

  if (!app.scope_initialised) {
    app.scope_initialised = true;
    // Sent once for the life of the process: a full channel loses it for good.
    app.cat_command_tx.try_send(CatCommand{cat::command::SetScopeMode{SCOPE_MODE_ON_FIRST_FRAME}});
  }

  // One recolouring for the whole batch, after its last row is in: the same texture as one per row.
  if (app.waterfall_pipeline && app.render_state) {
    app.waterfall_pipeline->compute_new_rows(app.waterfall_intensities, static_cast<std::uint32_t>(app.waterfall_head),
                                             rows);
  }
}

}  // namespace rigpanel::ui
