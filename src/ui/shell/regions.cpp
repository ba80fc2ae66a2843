// The shell's side of each region: the region called with its state and the shared one.
#include "ui/shell/regions.h"

#include <chrono>

#include "ui/left/panel.h"
#include "ui/right/panel.h"
#include "ui/scope/intake.h"
#include "ui/scope/smoothing.h"
#include "ui/tabs/memory/tab.h"
#include "ui/top/quick_memory_bar.h"

namespace rigpanel::ui {

void intake_radio_frames(RigpanelApp& app) {
  // The pipeline exists only with a render state; the check keeps the GPU untouched otherwise.
  graphics::WaterfallComputePipeline* pipeline = app.render_state ? app.waterfall_pipeline.get() : nullptr;
  intake_radio_frames(app.radio_frame_rx, app.scope, app.shared.cat_command_tx, pipeline);
}

void smooth_scope_spectra(RigpanelApp& app, float frame_time_s) { smooth_scope(app.scope, app.shared, frame_time_s); }

void draw_left_panel(RigpanelApp& app, FrameContext& frame, Color32 accent) {
  // The needle and the audio scope's data are the scope's; the left panel only draws them.
  const ScopeReadings readings{.smeter_dbm = app.scope.smeter_smoothed,
                               .af_waveform = app.scope.af_waveform,
                               .af_smoothed = app.scope.af_smoothed,
                               .af_rows = app.scope.af_waterfall_rows};
  draw_left_panel_at(app.left, app.shared, readings, frame, accent, std::chrono::system_clock::now());
}

void draw_right_panel(RigpanelApp& app, FrameContext& frame, Color32 accent) {
  draw_right_panel_content(app.right, app.shared, app.scope.scope_initialised, frame, accent);
}

TuneDeltas draw_vfo_row(RigpanelApp& app, FrameContext& frame) {
  return draw_vfo_row(app.shared.radio_state, app.shared.cat_command_tx, frame);
}

void draw_quick_memory_bar(RigpanelApp& app, FrameContext& frame) { draw_quick_memory_bar(app.top, app.shared, frame); }

void draw_memory_tab(RigpanelApp& app, FrameContext& /*frame*/) {
  tabs::memory::draw_memory_tab(app.memory_tab, app.shared.radio_state.vfo_b_active(), app.shared.cat_command_tx,
                                app.shared.fonts);
}

}  // namespace rigpanel::ui
