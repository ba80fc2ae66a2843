// The SYSTEM group and the top of the VFO group: the VFO buttons and the step selector.
#include <imgui.h>

#include "ui/right/groups.h"
#include "ui/right/style.h"
#include "ui/right/values.h"
#include "ui/widgets/layout.h"
#include "ui/widgets/value_button.h"

namespace rigpanel::ui {
namespace {

using cat::CatCommand;

// What the status button shows: a broken link first, then the radio's callsign once it is on and
// its scope has spoken, else nothing.
// The callsign comes from the radio: it is painted as it is, never read as an ImGui label.
struct StatusLook {
  std::string_view text;
  Color32 fill;
};

StatusLook status_look(const cat::RadioState& state, bool scope_initialised) {
  if (state.link_error) return {"CAT ERROR", SWITCH_ON};
  if (state.power_on && scope_initialised) return {state.radio_callsign, CONTROL_SELECTED};
  return {"", BUTTON_IDLE};
}

}  // namespace

void draw_system_group(const PanelFrame& pf, float width) {
  const cat::RadioState& state = pf.shared.radio_state;
  const float w = cell_width(width, 3);
  if (draw_colored_button("POWER", switch_fill(state.power_on), w, pf.input, pf.fonts).clicked) {
    pf.send(CatCommand::SetPower{!state.power_on});
  }
  ImGui::SameLine();
  if (draw_colored_button("LOCK", switch_fill(state.locked), w, pf.input, pf.fonts).clicked) {
    pf.send(CatCommand::SetLock{!state.locked});
  }
  ImGui::SameLine();
  const StatusLook status = status_look(state, pf.scope_initialised);
  const ButtonResponse r = draw_colored_button("###status", status.fill, w, pf.input, pf.fonts);
  if (!status.text.empty()) {
    Painter(ImGui::GetWindowDrawList()).text_centred(label_font(pf.fonts), LABEL_TEXT_SIZE, r.min, r.max, PANEL_TEXT,
                                                     status.text);
  }
}

void draw_vfo_group(const PanelFrame& pf, float width) {
  cat::RadioState& state = pf.shared.radio_state;
  const std::uint8_t selected = state.vfo_b_selected;
  const bool split = state.split;
  const ImVec2 size(cell_width(width, 5), SMALL_BUTTON_HEIGHT);
  const auto button = [&](const char* label, Color32 fill) {
    return draw_panel_button(label, size, fill, LABEL_TEXT_SIZE, PANEL_BUTTON_ROUNDING, pf);
  };

  if (button("VFO A", choice_fill(selected == 0 && !split)) && selected != 0) pf.send(CatCommand::SelectVfoA{});
  ImGui::SameLine();
  if (button("VFO B", choice_fill(selected == 1 && !split)) && selected != 1) pf.send(CatCommand::SelectVfoB{});
  ImGui::SameLine();
  if (button("A / B", BUTTON_IDLE)) {
    // Shown swapped at once, as the radio swaps; its next state confirms it.
    cat::swap_vfos(state);
    pf.send(CatCommand::SwapVfos{});
  }
  ImGui::SameLine();
  if (button("A > B", BUTTON_IDLE)) pf.send(CatCommand::CopyVfoAToB{});
  ImGui::SameLine();
  if (button("SPLIT", choice_fill(split))) pf.send(CatCommand::SetSplit{!split});
}

void draw_step_selector(const PanelFrame& pf, float width, std::uint32_t step_hz, std::int32_t& tune_hz) {
  const float w = cell_width(width, 3);
  const ImVec2 arrow(w, VALUE_BUTTON_HEIGHT);
  const float rounding = ImGui::GetStyle().FrameRounding;
  const auto step = static_cast<std::int32_t>(step_hz);

  if (draw_panel_button("<<", arrow, BUTTON_IDLE, STEP_ARROW_TEXT_SIZE, rounding, pf)) tune_hz -= step;
  ImGui::SameLine();
  std::uint64_t& index = pf.panel.tuning_step_index;
  const ButtonResponse r =
      draw_value_button("STEP", tuning_step(index).label, w, pf.accent, pf.input, pf.fonts);
  if (const int s = cycle_step(r, pf.input); s != 0) index = cycle_index(index, TUNING_STEPS.size(), s);
  ImGui::SameLine();
  if (draw_panel_button(">>", arrow, BUTTON_IDLE, STEP_ARROW_TEXT_SIZE, rounding, pf)) tune_hz += step;
}

}  // namespace rigpanel::ui
