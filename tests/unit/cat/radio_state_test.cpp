/*
 * Tests check the defaults of RadioState and how apply_command_to_state mirrors each CatCommand
 * into it. Plain setters copy their payload, a mode change goes to whichever VFO is selected, and
 * selecting a VFO clears split. A swap exchanges frequency and mode but keeps the selection, and
 * scan commands set a direction and step. Commands with no mirror must leave the whole state equal
 * to a copy taken before.
 */
#include "cat/radio_state.h"

#include <gtest/gtest.h>

#include <tuple>

namespace rigpanel::cat {
namespace {

// default_state must equal a value-initialised RadioState{}, so the defaults live in the member
// initialisers; the sum below expects every gain, level and meter field to add up to zero.
TEST(RadioState, DefaultsBeforeTheRadioIsKnown) {
  const RadioState s = RadioState::default_state();
  EXPECT_EQ(s, RadioState{});
  EXPECT_EQ(s.radio_callsign, "N0CALL");
  EXPECT_EQ(s.vfo_a_mode, "USB");
  EXPECT_EQ(s.vfo_b_mode, "USB");
  EXPECT_EQ(s.vfo_a_hz, 14074000u);
  EXPECT_EQ(s.vfo_b_hz, 14074000u);
  EXPECT_EQ(s.scope_level_db, 0.0f);
  EXPECT_EQ(s.scan_step_hz, 100u);
  EXPECT_EQ(s.s_meter_dbm, -127.0f);
  EXPECT_FALSE(s.link_error || s.transmitting || s.tuner_on || s.power_on || s.locked || s.split ||
               s.narrow || s.noise_blanker || s.notch);
  EXPECT_EQ(s.vfo_b_selected, 0);
  EXPECT_EQ(s.agc, 1);
  EXPECT_EQ(s.preamp, 1);
  EXPECT_EQ(s.scope_speed, 1);
  EXPECT_EQ(s.scope_span, 6);
  EXPECT_EQ(s.scan_direction, 0);
  EXPECT_EQ(s.af_gain + s.rf_gain + s.squelch + s.mic_gain + s.tx_power + s.nr_level + s.width_id +
                s.attenuator + s.scan_level + s.s_meter_raw + s.po_meter + s.alc_meter + s.swr_meter +
                s.comp_meter + s.id_meter + s.vdd_meter,
            0);
}

// Takes the state by value, so each call in the tests below starts again from the unchanged
// default d.
RadioState applied(RadioState s, const CatCommand& command) {
  apply_command_to_state(s, command);
  return s;
}

TEST(ApplyCommand, PlainFieldsTakeThePayload) {
  using C = CatCommand;
  const RadioState d;
  EXPECT_TRUE(applied(d, C::SetPower{true}).power_on);
  EXPECT_TRUE(applied(d, C::SetLock{true}).locked);
  EXPECT_EQ(applied(d, C::SetVfoAFreq{7074000}).vfo_a_hz, 7074000u);
  // 4294967295 is the largest 32-bit unsigned value, so the frequency field has to hold it with no
  // narrowing.
  EXPECT_EQ(applied(d, C::SetVfoBFreq{4294967295u}).vfo_b_hz, 4294967295u);
  EXPECT_EQ(applied(d, C::SetAfGain{200}).af_gain, 200);
  EXPECT_EQ(applied(d, C::SetRfGain{201}).rf_gain, 201);
  // Squelch 255 is stored as given: the state does not clamp it.
  EXPECT_EQ(applied(d, C::SetSquelch{255}).squelch, 255) << "only the text is limited to 100";
  EXPECT_EQ(applied(d, C::SetMicGain{40}).mic_gain, 40);
  EXPECT_EQ(applied(d, C::SetTxPower{100}).tx_power, 100);
  EXPECT_TRUE(applied(d, C::SetSplit{true}).split);
  EXPECT_EQ(applied(d, C::SetNoiseReduction{15}).nr_level, 15);
  EXPECT_TRUE(applied(d, C::SetNoiseReduction{15}).nr_on);
  EXPECT_TRUE(applied(d, C::SetNarrow{true}).narrow);
  EXPECT_TRUE(applied(d, C::SetNoiseBlanker{true}).noise_blanker);
  EXPECT_TRUE(applied(d, C::SetNotch{true}).notch);
  EXPECT_EQ(applied(d, C::SetWidth{12}).width_id, 12);
  EXPECT_EQ(applied(d, C::SetAgc{4}).agc, 4) << "the panel index, not the radio code";
  EXPECT_EQ(applied(d, C::SetAttenuator{3}).attenuator, 3);
  EXPECT_EQ(applied(d, C::SetPreamp{2}).preamp, 2);
  EXPECT_EQ(applied(d, C::SetScopeSpeed{5}).scope_speed, 5);
  EXPECT_EQ(applied(d, C::SetScopeSpan{9}).scope_span, 9);
  EXPECT_EQ(applied(d, C::SetScopeLevel{-12.5f}).scope_level_db, -12.5f);
  EXPECT_TRUE(applied(d, C::SetTuner{true}).tuner_on);
}

// Turning noise reduction off clears only nr_on; nr_level stays 5, and shown_nr_level reports 0
// while off and the level while on.
TEST(ApplyCommand, NoiseReductionOffKeepsTheLevelTheRadioKeeps) {
  RadioState s;
  apply_command_to_state(s, CatCommand::SetNoiseReduction{5});  // "NR01;RL005;"
  EXPECT_TRUE(s.nr_on);
  EXPECT_EQ(s.shown_nr_level(), 5);
  apply_command_to_state(s, CatCommand::SetNoiseReduction{0});  // "NR00;" alone
  EXPECT_FALSE(s.nr_on);
  EXPECT_EQ(s.nr_level, 5);
  EXPECT_EQ(s.shown_nr_level(), 0);
}

// The mode text is stored verbatim even when it matches no radio code; vfo_b_selected equal to 0
// routes it to VFO A, any other value to VFO B.
TEST(ApplyCommand, ModeGoesToTheSelectedVfoEvenWithoutACode) {
  RadioState s;
  apply_command_to_state(s, CatCommand::SetMainMode{"DATA-FM-N"});
  EXPECT_EQ(s.vfo_a_mode, "DATA-FM-N");
  EXPECT_EQ(s.vfo_b_mode, "USB");
  s.vfo_b_selected = 2;  // any non-zero value selects VFO B
  apply_command_to_state(s, CatCommand::SetMainMode{"CW-U"});
  EXPECT_EQ(s.vfo_a_mode, "DATA-FM-N");
  EXPECT_EQ(s.vfo_b_mode, "CW-U");
}

// Selecting either VFO sets vfo_b_selected to exactly 0 or 1 and also clears split.
TEST(ApplyCommand, VfoSelectionSwapAndCopy) {
  RadioState s;
  s.split = true;
  apply_command_to_state(s, CatCommand::SelectVfoB{});
  EXPECT_EQ(s.vfo_b_selected, 1);
  EXPECT_FALSE(s.split);

  s.split = true;
  apply_command_to_state(s, CatCommand::SelectVfoA{});
  EXPECT_EQ(s.vfo_b_selected, 0);
  EXPECT_FALSE(s.split);

  // The radio's "SV" exchanges the VFOs' frequencies and modes and keeps the selection.
  s.vfo_a_hz = 7000000;
  s.vfo_a_mode = "LSB";
  // Trace: A holds 7000000/LSB and B the default 14074000/USB; after the swap A is 14074000/USB
  // and B is 7000000/LSB, and the selection stays 0.
  apply_command_to_state(s, CatCommand::SwapVfos{});
  EXPECT_EQ(s.vfo_b_selected, 0);
  EXPECT_EQ(std::tie(s.vfo_a_hz, s.vfo_a_mode, s.vfo_b_hz, s.vfo_b_mode),
            std::make_tuple(14074000u, "USB", 7000000u, "LSB"));
  // An odd selection value such as 7 also survives a swap untouched.
  s.vfo_b_selected = 7;
  apply_command_to_state(s, CatCommand::SwapVfos{});
  EXPECT_EQ(s.vfo_b_selected, 7);
  EXPECT_EQ(std::tie(s.vfo_a_hz, s.vfo_a_mode, s.vfo_b_hz, s.vfo_b_mode),
            std::make_tuple(7000000u, "LSB", 14074000u, "USB"));

  // After the second swap A is back at 7000000/LSB, so copying A to B gives B the same frequency
  // and mode.
  apply_command_to_state(s, CatCommand::CopyVfoAToB{});
  EXPECT_EQ(s.vfo_b_hz, 7000000u);
  EXPECT_EQ(s.vfo_b_mode, "LSB");
}

// Ending transmit clears only the transmitting flag; the last PO and SWR readings remain.
TEST(ApplyCommand, TransmitLeavesTheMeters) {
  RadioState s;
  s.po_meter = 90;
  s.swr_meter = 10;
  apply_command_to_state(s, CatCommand::SetTransmit{false});
  EXPECT_FALSE(s.transmitting);
  EXPECT_EQ(s.po_meter, 90);
  EXPECT_EQ(s.swr_meter, 10);
}

// ScanUp sets direction 1 and ScanDown -1, each with its own step; ScanStop resets only the
// direction, so the step stays 25.
TEST(ApplyCommand, ScanCommands) {
  RadioState s;
  apply_command_to_state(s, CatCommand::ScanUp{500});
  EXPECT_EQ(s.scan_direction, 1);
  EXPECT_EQ(s.scan_step_hz, 500u);
  apply_command_to_state(s, CatCommand::ScanDown{25});
  EXPECT_EQ(s.scan_direction, -1);
  EXPECT_EQ(s.scan_step_hz, 25u);
  apply_command_to_state(s, CatCommand::ScanStop{});
  EXPECT_EQ(s.scan_direction, 0);
  EXPECT_EQ(s.scan_step_hz, 25u);

  apply_command_to_state(s, CatCommand::SetScanLevel{8});
  EXPECT_EQ(s.scan_level, 8);
  apply_command_to_state(s, CatCommand::SetScanLevel{200});
  // An over-range scan level such as 200 is clamped to MAX_SCAN_LEVEL rather than stored.
  EXPECT_EQ(s.scan_level, MAX_SCAN_LEVEL) << "the threshold table has nine entries";
}

// Each command here has no field in the state; c.index() names the failing variant alternative in
// the message.
TEST(ApplyCommand, CommandsWithoutMirrorLeaveTheStateAlone) {
  RadioState s;
  s.vfo_a_hz = 3500000;
  s.power_on = true;
  const RadioState before = s;
  for (const CatCommand& c :
       {CatCommand{CatCommand::SelectRfSqlControl{true}}, CatCommand{CatCommand::SetScopeMode{4}},
        CatCommand{CatCommand::SetAfScope{10, 10, 30}}, CatCommand{CatCommand::SetClock{2024, 1, 5, 9, 8, 7}},
        CatCommand{CatCommand::StartTune{}}}) {
    apply_command_to_state(s, c);
    EXPECT_EQ(s, before) << "variant " << c.index();
  }
}

}  // namespace
}  // namespace rigpanel::cat
