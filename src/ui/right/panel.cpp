// The right panel's layout: a scroll area without a bar holding the six groups.
#include "ui/right/panel.h"

#include <imgui.h>

#include <algorithm>

#include "ui/right/groups.h"
#include "ui/right/style.h"
#include "ui/right/values.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {
namespace {

// The wheel belongs to the controls; ImGui's own wheel scrolling would move the panel under them
// before they see it, so the panel scrolls by hand, and only over no control.
// Flattened, so the arrows reach its controls straight from the region.
constexpr ImGuiWindowFlags SCROLL_AREA_FLAGS =
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NavFlattened;

void draw_groups(const PanelFrame& pf) {
  draw_group("SYSTEM", pf, [&](float w) { draw_system_group(pf, w); });
  draw_group("VFO", pf, [&](float w) {
    draw_vfo_group(pf, w);
    const std::uint32_t step_hz = tuning_step(pf.panel.tuning_step_index).hz;
    std::int32_t tune_hz = 0;
    draw_step_selector(pf, w, step_hz, tune_hz);
    draw_tuning_area(pf, w, step_hz, tune_hz);
    send_tuning(pf, tune_hz);
    draw_tx_group(pf, w);
  });
  draw_group("BAND", pf, [&](float w) { draw_band_group(pf, w); });
  draw_group("MODE", pf, [&](float w) { draw_mode_group(pf, w); });
  draw_group("LEVELS", pf, [&](float) { draw_levels_group(pf); });
  draw_group("DSP", pf, [&](float w) {
    draw_dsp_group(pf, w);
    draw_filter_group(pf, w);
  });
}

void scroll_by_wheel(const FrameInput& input) {
  const float wheel = input.snapshot.wheel_y;
  if (!(wheel > 0.0f) && !(wheel < 0.0f)) return;
  if (ImGui::IsWindowHovered() && !ImGui::IsAnyItemHovered()) {
    ImGui::SetScrollY(ImGui::GetScrollY() - wheel * PANEL_WHEEL_SCROLL);
  }
}

}  // namespace

void PanelFrame::send(cat::CatCommand command) const {
  static_cast<void>(shared.cat_command_tx.try_send(std::move(command)));
}

float cell_width(float width, int count) {
  const int n = count < 1 ? 1 : count;
  return std::max(1.0f, (width - ROW_SPACING_X * float(n - 1)) / float(n));
}

void draw_right_panel_content(RightPanelState& panel, SharedState& shared, bool scope_initialised, FrameContext& frame,
                              Color32 accent) {
  const PanelFrame pf{.panel = panel,
                      .shared = shared,
                      .scope_initialised = scope_initialised,
                      .input = frame.input,
                      .fonts = frame.fonts != nullptr ? *frame.fonts : shared.fonts,
                      .accent = accent};

  ImGui::BeginChild("##right_panel_scroll", ImVec2(0.0f, 0.0f), false, SCROLL_AREA_FLAGS);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, GROUP_ITEM_SPACING));
  add_space(SIDE_PANEL_TOP_SPACE);
  draw_groups(pf);
  ImGui::PopStyleVar();
  scroll_by_wheel(frame.input);
  ImGui::EndChild();
}

}  // namespace rigpanel::ui
