#include "ui/shell/central_area.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/scope/style.h"
#include "ui/shell/regions.h"
#include "ui/shell/update.h"
#include "ui/top/tab_bar.h"
#include "ui/widgets/layout.h"
#include "ui/widgets/paint.h"
#include "ui/widgets/tune.h"

namespace rigpanel::ui {
namespace {

constexpr float SPACE_ABOVE_TAB_BAR = 5.0f;
constexpr float SPACE_ABOVE_SEPARATOR = 4.0f;
constexpr float TEMPLATE_SPECTRUM_RATIO = 0.3f;

void draw_tab_body(RigpanelApp& app, FrameContext& frame) {
  switch (app.top.selected_tab) {
    case MainTab::Spectrum: {
      ImVec2 avail = ImGui::GetContentRegionAvail();
      ScopeViewParams params = scope_view_params(app.shared.settings, app.scope.spectrum_smoothed, avail.x, avail.y);
      if (app.waterfall_pipeline) {
        params.waterfall_texture = reinterpret_cast<ImTextureID>(app.waterfall_pipeline->texture_id());
      }
      draw_scope_view(params, frame);
      break;
    }
    case MainTab::Memory:
      draw_memory_tab(app, frame);
      break;
    case MainTab::Log: {
      auto [hz, mode] = active_vfo(app.shared.radio_state);
      app.log_tab.render(app.shared.fonts, hz, *mode);
      break;
    }
    case MainTab::Console:
      tabs::console::draw_console_tab(app.console, frame.fonts);
      break;
  }
}

}  // namespace

std::pair<std::uint32_t, const std::string*> active_vfo(const cat::RadioState& state) {
  if (state.vfo_b_active()) return {state.vfo_b_hz, &state.vfo_b_mode};
  return {state.vfo_a_hz, &state.vfo_a_mode};
}

ScopeViewParams scope_view_params(const AppSettings& s, std::span<const float> spectrum, float width,
                                  float height) {
  // A ratio outside 0..1 would give negative heights, which ImGui refuses.
  float ratio = std::isnan(s.ui_spectrum_ratio) ? TEMPLATE_SPECTRUM_RATIO : std::clamp(s.ui_spectrum_ratio, 0.0f, 1.0f);
  height = std::max(height, 0.0f);
  ScopeViewParams p;
  p.width = std::max(width, 0.0f);
  p.spectrum_height = ratio * height;
  p.waterfall_height = height - p.spectrum_height;
  p.crop_start = s.dsp_crop_start;
  p.crop_end = s.dsp_crop_end;
  p.bin_count = s.dsp_crop_end > s.dsp_crop_start ? s.dsp_crop_end - s.dsp_crop_start : 0;
  p.vmin = s.spectrum_vmin;
  p.vmax = s.spectrum_vmax;
  p.grid_width = SCOPE_GRID_WIDTH;
  p.grid_colour = SCOPE_GRID;
  p.centre_marker = SCOPE_CENTRE_MARKER;
  p.spectrum = spectrum;
  p.settings = &s;
  return p;
}

void draw_central_area(RigpanelApp& app, FrameContext& frame) {
  add_space(SPACE_ABOVE_TAB_BAR);

  ImGui::BeginGroup();
  draw_tab_bar(app.top.selected_tab, frame);
  ImGui::EndGroup();

  TuneDeltas deltas = draw_vfo_row(app, frame);
  send_tune_commands(deltas, app.shared.radio_state, app.shared.cat_command_tx);

  // The bar takes back the spacing below the VFO row, no more: its top lies on the row's bottom
  // edge, so neither the blocks' click areas nor their badges reach into it.
  add_space(-ImGui::GetStyle().ItemSpacing.y);
  ImGui::BeginGroup();
  draw_quick_memory_bar(app, frame);
  ImGui::EndGroup();

  add_space(SPACE_ABOVE_SEPARATOR);
  // Drawn across the inner width in the last point above the cursor: it takes no space, and the
  // tab body, which paints from the cursor down, does not hide it.
  ImVec2 at = ImGui::GetCursorScreenPos();
  float width = ImGui::GetContentRegionAvail().x;
  // ImGui's line at y covers the point row from y down.
  const float y = at.y - TAB_SEPARATOR_WIDTH;
  Painter(ImGui::GetWindowDrawList()).line(ImVec2(at.x, y), ImVec2(at.x + width, y), TAB_SEPARATOR, TAB_SEPARATOR_WIDTH);

  draw_tab_body(app, frame);
}

}  // namespace rigpanel::ui
