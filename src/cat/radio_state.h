#pragma once
// The CAT thread's mirror of the radio, copied whole to the panel.

#include <cstdint>
#include <string>

#include "cat/commands.h"

namespace rigpanel::cat {

struct RadioState {
  std::string radio_callsign = "N0CALL";
  std::string vfo_a_mode = "USB";
  std::string vfo_b_mode = "USB";
  std::uint32_t vfo_a_hz = 14074000;
  std::uint32_t vfo_b_hz = 14074000;
  float scope_level_db = 0.0f;
  std::uint32_t scan_step_hz = 100;
  float s_meter_dbm = -127.0f;
  bool link_error = false;
  bool transmitting = false;
  bool tuner_on = false;
  bool power_on = false;
  bool locked = false;
  bool split = false;
  bool narrow = false;
  bool noise_blanker = false;
  bool notch = false;
  // The radio keeps its noise-reduction level while NR is off, so on/off and level are apart.
  bool nr_on = false;
  // 0 = VFO A selected; any other value means VFO B.
  std::uint8_t vfo_b_selected = 0;
  std::uint8_t af_gain = 0;
  std::uint8_t rf_gain = 0;
  std::uint8_t squelch = 0;
  std::uint8_t mic_gain = 0;
  std::uint8_t tx_power = 0;
  std::uint8_t nr_level = 0;
  std::uint8_t width_id = 0;
  // Panel index: 0 OFF, 1 AUTO, 2 FAST, 3 MID, 4 SLOW.
  std::uint8_t agc = 1;
  std::uint8_t attenuator = 0;
  std::uint8_t preamp = 1;
  std::uint8_t scope_speed = 1;
  std::uint8_t scope_span = 6;
  // +1 up, -1 down, 0 stopped.
  std::int8_t scan_direction = 0;
  // 0-8 = S1..S9; always within 0-8.
  std::uint8_t scan_level = 0;
  std::uint8_t s_meter_raw = 0;
  std::uint8_t po_meter = 0;
  std::uint8_t alc_meter = 0;
  std::uint8_t swr_meter = 0;
  std::uint8_t comp_meter = 0;
  std::uint8_t id_meter = 0;
  std::uint8_t vdd_meter = 0;

  // The state before anything is known of the radio.
  static RadioState default_state() { return RadioState{}; }

  // The level the panel shows and cycles from: 0 while NR is off.
  std::uint8_t shown_nr_level() const { return nr_on ? nr_level : 0; }

  // True when VFO B is the active VFO.
  bool vfo_b_active() const { return vfo_b_selected != 0; }

  bool operator==(const RadioState&) const = default;
};

// Highest scan level index (S9).
inline constexpr std::uint8_t MAX_SCAN_LEVEL = 8;

// What the radio's "SV" does: the two VFOs exchange frequencies and modes; the selection stays.
void swap_vfos(RadioState& state);

// The optimistic update of the mirror for one command, made before its text is written.
void apply_command_to_state(RadioState& state, const CatCommand& command);

}  // namespace rigpanel::cat
