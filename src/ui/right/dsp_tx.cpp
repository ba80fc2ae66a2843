// The TX row at the foot of the VFO group (scope LEVEL, TX/RX, TUNE, scope SPEED) and the DSP
// group's two rows of cycling controls (DNR, NAR, NB, DNF; BW, AGC, ATT, PRE).
#include <imgui.h>

#include <string>

#include "modes/modes.h"
#include "ui/right/groups.h"
#include "ui/right/style.h"
#include "ui/right/values.h"
#include "ui/widgets/value_button.h"

namespace rigpanel::ui {
namespace {

using cat::CatCommand;

// A value button in a row of four; returns its cycle step.
int cycling(const PanelFrame& pf, const char* label, std::string_view value, float w) {
  return cycle_step(draw_value_button(label, value, w, pf.accent, pf.input, pf.fonts), pf.input);
}

std::uint8_t cycled(std::uint8_t value, std::size_t count, int step) {
  return static_cast<std::uint8_t>(cycle_index(value, count, step));
}

}  // namespace

void draw_tx_group(const PanelFrame& pf, float width) {
  cat::RadioState& state = pf.shared.radio_state;
  const float w = cell_width(width, 4);

  if (const int s = cycling(pf, "LEVEL", scope_level_text(state.scope_level_db), w); s != 0) {
    if (const std::optional<float> level = stepped_scope_level(state.scope_level_db, s)) {
      state.scope_level_db = *level;
      pf.send(CatCommand::SetScopeLevel{*level});
    }
  }
  ImGui::SameLine();
  const bool tx = state.transmitting;
  if (draw_colored_button(tx ? "TX###txrx" : "RX###txrx", switch_fill(tx), w, pf.input, pf.fonts).clicked) {
    pf.send(CatCommand::SetTransmit{!tx});
  }
  ImGui::SameLine();
  // A click switches the tuner; a secondary click or a long touch starts a tuning cycle.
  const ButtonResponse tune = draw_colored_button("TUNE", switch_fill(state.tuner_on), w, pf.input, pf.fonts);
  if (tune.clicked) pf.send(CatCommand::SetTuner{!state.tuner_on});
  if (tune.secondary_clicked || tune.long_touched) pf.send(CatCommand::StartTune{});
  ImGui::SameLine();
  if (const int s = cycling(pf, "SPEED", scope_speed_label(state.scope_speed), w); s != 0) {
    pf.send(CatCommand::SetScopeSpeed{cycled(state.scope_speed, SCOPE_SPEED_COUNT, s)});
  }
}

void draw_dsp_group(const PanelFrame& pf, float width) {
  const cat::RadioState& state = pf.shared.radio_state;
  const float w = cell_width(width, 4);
  const std::uint8_t nr = state.shown_nr_level();
  if (const int s = cycling(pf, "DNR", noise_reduction_text(nr), w); s != 0) {
    pf.send(CatCommand::SetNoiseReduction{cycled(nr, NOISE_REDUCTION_LEVELS, s)});
  }
  ImGui::SameLine();
  // On/off controls toggle on any gesture, the wheel in either direction included.
  if (cycling(pf, "NAR", on_off_text(state.narrow), w) != 0) pf.send(CatCommand::SetNarrow{!state.narrow});
  ImGui::SameLine();
  if (cycling(pf, "NB", on_off_text(state.noise_blanker), w) != 0) {
    pf.send(CatCommand::SetNoiseBlanker{!state.noise_blanker});
  }
  ImGui::SameLine();
  if (cycling(pf, "DNF", on_off_text(state.notch), w) != 0) pf.send(CatCommand::SetNotch{!state.notch});
}

void draw_filter_group(const PanelFrame& pf, float width) {
  const cat::RadioState& state = pf.shared.radio_state;
  const float w = cell_width(width, 4);
  const std::string& mode = state.vfo_b_active() ? state.vfo_b_mode : state.vfo_a_mode;
  const modes::BandwidthList widths = modes::get_available_bandwidths(mode, state.narrow);

  if (const int s = cycling(pf, "BW", bandwidth_text(shown_bandwidth_hz(widths, state.width_id)), w); s != 0) {
    pf.send(CatCommand::SetWidth{stepped_bandwidth_id(widths, state.width_id, s)});
  }
  ImGui::SameLine();
  if (const int s = cycling(pf, "AGC", agc_label(state.agc), w); s != 0) {
    pf.send(CatCommand::SetAgc{cycled(state.agc, AGC_COUNT, s)});
  }
  ImGui::SameLine();
  if (const int s = cycling(pf, "ATT", attenuator_label(state.attenuator), w); s != 0) {
    pf.send(CatCommand::SetAttenuator{cycled(state.attenuator, ATTENUATOR_COUNT, s)});
  }
  ImGui::SameLine();
  if (const int s = cycling(pf, "PRE", preamp_label(state.preamp), w); s != 0) {
    pf.send(CatCommand::SetPreamp{cycled(state.preamp, PREAMP_COUNT, s)});
  }
}

}  // namespace rigpanel::ui
