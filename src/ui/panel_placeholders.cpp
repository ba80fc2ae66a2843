// Stand-ins for the panels and tabs that are not in this build yet, so the window lays out and runs.
// Each one goes when its real panel lands in its own file.
#include "ui/panels.h"

namespace rigpanel::ui {

void intake_radio_frames(RigpanelApp& /*app*/) {}

void smooth_scope_spectra(RigpanelApp& /*app*/, float /*frame_time_s*/) {}

void draw_left_panel(RigpanelApp& /*app*/, FrameContext& /*frame*/, Color32 /*accent*/) {}

// Plain selectable labels until the real tab bar lands, so every tab can be reached.
void draw_tab_bar(MainTab& selected, FrameContext& /*frame*/) {
  constexpr MainTab TABS[] = {MainTab::Spectrum, MainTab::Memory, MainTab::Log, MainTab::Console};
  for (MainTab tab : TABS) {
    if (tab != TABS[0]) ImGui::SameLine();
    ImGui::PushID(static_cast<int>(tab));
    if (ImGui::Selectable(main_tab_label(tab), selected == tab, 0, ImGui::CalcTextSize(main_tab_label(tab)))) {
      selected = tab;
    }
    ImGui::PopID();
  }
}

TuneDeltas draw_vfo_row(RigpanelApp& /*app*/, FrameContext& /*frame*/) { return {}; }

void draw_quick_memory_bar(RigpanelApp& /*app*/, FrameContext& /*frame*/) {}

void draw_scope_view(const ScopeViewParams& /*params*/, FrameContext& /*frame*/) {}

}  // namespace rigpanel::ui
