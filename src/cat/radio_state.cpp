#include "cat/radio_state.h"

#include <algorithm>
#include <utility>

namespace rigpanel::cat {
namespace {

struct Apply {
  RadioState& s;

  void operator()(const command::SetPower& c) const { s.power_on = c.on; }
  void operator()(const command::SetLock& c) const { s.locked = c.on; }
  void operator()(const command::SetVfoAFreq& c) const { s.vfo_a_hz = c.hz; }
  void operator()(const command::SetVfoBFreq& c) const { s.vfo_b_hz = c.hz; }
  // The mirror follows the panel even for a mode the radio has no code for (nothing is sent then).
  void operator()(const command::SetMainMode& c) const {
    (s.vfo_b_active() ? s.vfo_b_mode : s.vfo_a_mode) = c.mode;
  }
  void operator()(const command::SetAfGain& c) const { s.af_gain = c.value; }
  void operator()(const command::SetRfGain& c) const { s.rf_gain = c.value; }
  // Stored as asked for; only the CAT text is limited to 100.
  void operator()(const command::SetSquelch& c) const { s.squelch = c.value; }
  void operator()(const command::SetMicGain& c) const { s.mic_gain = c.value; }
  void operator()(const command::SetTxPower& c) const { s.tx_power = c.value; }
  void operator()(const command::SelectVfoA&) const {
    s.vfo_b_selected = 0;
    s.split = false;
  }
  void operator()(const command::SelectVfoB&) const {
    s.vfo_b_selected = 1;
    s.split = false;
  }
  void operator()(const command::SwapVfos&) const { swap_vfos(s); }
  void operator()(const command::CopyVfoAToB&) const {
    s.vfo_b_hz = s.vfo_a_hz;
    s.vfo_b_mode = s.vfo_a_mode;
  }
  void operator()(const command::SetSplit& c) const { s.split = c.on; }
  // "NR00;" only switches off; a level also switches on and sets it, as its CAT text does.
  void operator()(const command::SetNoiseReduction& c) const {
    s.nr_on = c.level != 0;
    if (c.level != 0) s.nr_level = c.level;
  }
  void operator()(const command::SetNarrow& c) const { s.narrow = c.on; }
  void operator()(const command::SetNoiseBlanker& c) const { s.noise_blanker = c.on; }
  void operator()(const command::SetNotch& c) const { s.notch = c.on; }
  void operator()(const command::SetWidth& c) const { s.width_id = c.id; }
  // The panel index, not the radio's code.
  void operator()(const command::SetAgc& c) const { s.agc = c.index; }
  void operator()(const command::SetAttenuator& c) const { s.attenuator = c.step; }
  void operator()(const command::SetPreamp& c) const { s.preamp = c.step; }
  void operator()(const command::SetScopeSpeed& c) const { s.scope_speed = c.index; }
  void operator()(const command::SetScopeSpan& c) const { s.scope_span = c.index; }
  void operator()(const command::SetScopeLevel& c) const { s.scope_level_db = c.db; }
  void operator()(const command::SetTransmit& c) const { s.transmitting = c.on; }
  void operator()(const command::SetTuner& c) const { s.tuner_on = c.on; }
  void operator()(const command::ScanUp& c) const {
    s.scan_direction = 1;
    s.scan_step_hz = c.step_hz;
  }
  void operator()(const command::ScanDown& c) const {
    s.scan_direction = -1;
    s.scan_step_hz = c.step_hz;
  }
  void operator()(const command::ScanStop&) const { s.scan_direction = 0; }
  // The scan indexes a nine-entry threshold table with this; anything above S9 means S9.
  void operator()(const command::SetScanLevel& c) const { s.scan_level = std::min(c.level, MAX_SCAN_LEVEL); }

  // RF/SQL selection, scope mode, audio scope, clock and tune start leave the mirror alone.
  void operator()(const command::SelectRfSqlControl&) const {}
  void operator()(const command::SetScopeMode&) const {}
  void operator()(const command::SetAfScope&) const {}
  void operator()(const command::SetClock&) const {}
  void operator()(const command::StartTune&) const {}
};

}  // namespace

void swap_vfos(RadioState& state) {
  std::swap(state.vfo_a_hz, state.vfo_b_hz);
  std::swap(state.vfo_a_mode, state.vfo_b_mode);
}

void apply_command_to_state(RadioState& state, const CatCommand& command) {
  std::visit(Apply{state}, command.as_variant());
}

}  // namespace rigpanel::cat
