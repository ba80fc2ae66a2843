// The shell's side of each region: the region's model made from RigpanelApp for one frame, and the
// region called with it.
#include "ui/shell/regions.h"

#include <chrono>
#include <optional>
#include <vector>

#include "graphics/renderer.h"
#include "ui/tabs/memory/tab.h"

namespace rigpanel::ui {

ScopeBuffers scope_buffers(RigpanelApp& app) {
  return {app.waterfall_intensities, app.waterfall_head, app.spectrum_line, app.af_line,
          app.af_waveform,           app.af_waterfall_rows, app.af_row_toggle};
}

ScopeSmoothing scope_smoothing(RigpanelApp& app) {
  return {app.radio_state.scope_speed, app.settings.dsp_attack_speed, app.settings.dsp_decay_speed,
          app.radio_state.s_meter_dbm, app.spectrum_line,            app.spectrum_smoothed,
          app.af_line,                 app.af_smoothed,              app.smeter_smoothed};
}

LeftPanelModel left_panel_model(RigpanelApp& app) {
  return {app.radio_state,      app.settings,          app.cat_command_tx,     app.fonts,
          app.smeter_smoothed,  app.af_waveform,       app.af_smoothed,        app.af_waterfall_rows,
          app.af_scope_time_ms, app.af_scope_att_db,   app.af_scope_level_db,  app.left_panel,
          app.af_waterfall_texture};
}

RightPanelModel right_panel_model(RigpanelApp& app) {
  return RightPanelModel{app.radio_state,       app.settings,         app.cat_command_tx,
                         app.scope_initialised, app.tuning_step_index, app.scan_level_index,
                         app.tuning_knob_angle, app.level_sent_at};
}

QuickMemoryBarModel quick_memory_bar_model(RigpanelApp& app) {
  return {app.quick_slots_a, app.quick_slots_b, app.radio_state, app.settings, app.cat_command_tx,
          app.quick_memory_bar};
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

void smooth_scope_spectra(RigpanelApp& app, float frame_time_s) { smooth_scope(scope_smoothing(app), frame_time_s); }

void draw_left_panel(RigpanelApp& app, FrameContext& frame, Color32 accent) {
  LeftPanelModel model = left_panel_model(app);
  draw_left_panel_at(model, frame, accent, std::chrono::system_clock::now());
}

void draw_right_panel(RigpanelApp& app, FrameContext& frame, Color32 accent) {
  RightPanelModel model = right_panel_model(app);
  draw_right_panel_content(model, frame, accent);
}

TuneDeltas draw_vfo_row(RigpanelApp& app, FrameContext& frame) {
  return draw_vfo_row(app.radio_state, app.cat_command_tx, frame);
}

void draw_quick_memory_bar(RigpanelApp& app, FrameContext& frame) {
  QuickMemoryBarModel model = quick_memory_bar_model(app);
  draw_quick_memory_bar(model, frame);
}

void draw_memory_tab(RigpanelApp& app, FrameContext& /*frame*/) {
  tabs::memory::draw_memory_tab(app.memory_tab, app.radio_state.vfo_b_active(), app.cat_command_tx, app.fonts);
}

}  // namespace rigpanel::ui
