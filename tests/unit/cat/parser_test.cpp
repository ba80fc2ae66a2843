/*
 * Tests parse_cat_answer, which takes one answer without its ';' and a RadioState, writes the
 * fields that answer carries and returns its AnswerGroup, or returns nothing and leaves the state
 * as it was. Table cases start from start_state, where every field differs from what the answers
 * set; check applies the case's change to a copy and compares both the returned group and the
 * whole state, so an extra or missing write fails. Further tests check the S-meter curve point by
 * point and that an RI answer is logged through the reader logger.
 */
#include "cat/parser.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/logging.h"

namespace rigpanel::cat {
namespace {

using G = AnswerGroup;
using Change = std::function<void(RadioState&)>;

struct AnswerCase {
  std::string answer;
  std::optional<AnswerGroup> group;  // nothing: ignored, and the state must stay as it was
  // The default change does nothing, for cases whose answer alters no field.
  Change expect = [](RadioState&) {};
  bool vfo_b = false;  // start with VFO B selected
};

// A start state with every field away from what the answers below set, so each write shows.
RadioState start_state(bool vfo_b) {
  RadioState s;
  s.radio_callsign = "OLD";
  s.vfo_a_mode = "AM";
  s.vfo_b_mode = "FM";
  s.power_on = s.locked = s.tuner_on = s.transmitting = s.split = s.narrow = s.noise_blanker = s.notch = true;
  // MD0 sets the mode of the VFO this selects and MD1 the other one, so the VfoAnswers cases need
  // both settings.
  s.vfo_b_selected = vfo_b ? 1 : 0;
  s.af_gain = s.rf_gain = s.squelch = s.mic_gain = s.tx_power = 77;
  s.nr_on = true;
  s.nr_level = 9;
  s.width_id = 9;
  s.agc = 3;
  s.attenuator = s.preamp = 2;
  s.scope_speed = s.scope_span = 4;
  s.scope_level_db = 7.5f;
  s.s_meter_raw = 44;
  s.s_meter_dbm = -100.0f;
  s.po_meter = s.alc_meter = s.swr_meter = s.comp_meter = s.id_meter = s.vdd_meter = 55;
  return s;
}

// The change is applied only when a group is expected, so a rejected answer must leave the state
// exactly as it started.
void check(const std::vector<AnswerCase>& cases) {
  for (const AnswerCase& c : cases) {
    RadioState state = start_state(c.vfo_b);
    RadioState expected = state;
    if (c.group) c.expect(expected);
    EXPECT_EQ(parse_cat_answer(c.answer, state), c.group) << "answer \"" << c.answer << "\"";
    EXPECT_EQ(state, expected) << "answer \"" << c.answer << "\"";
  }
}

TEST(ParseCatAnswer, StatusAnswers) {
  // PS and LK are on only for '1'; the EX040101 callsign is trimmed of whitespace, including
  // non-ASCII spaces, and may be empty; AC reads on for 1 and 3 but not for 2; RI with eight
  // characters is accepted without changing anything.
  check({
      {"PS0", G::Status, [](RadioState& s) { s.power_on = false; }},
      {"PS1", G::Status, [](RadioState& s) { s.power_on = true; }},
      {"PS2", G::Status, [](RadioState& s) { s.power_on = false; }},
      {"PS", std::nullopt},
      {"LK0", G::Status, [](RadioState& s) { s.locked = false; }},
      {"LK", std::nullopt},
      {"EX040101  DL1ABC \t", G::Status, [](RadioState& s) { s.radio_callsign = "DL1ABC"; }},
      {"EX040101\xc2\xa0W1AW\xe3\x80\x80", G::Status, [](RadioState& s) { s.radio_callsign = "W1AW"; }},
      {"EX040101", G::Status, [](RadioState& s) { s.radio_callsign = ""; }},
      {"EX04010", std::nullopt},
      {"EX050101X", std::nullopt},
      {"AC003", G::Status, [](RadioState& s) { s.tuner_on = true; }},
      {"AC001", G::Status, [](RadioState& s) { s.tuner_on = true; }},
      {"AC002", G::Status, [](RadioState& s) { s.tuner_on = false; }},
      {"AC00", std::nullopt},
      {"RI00000000", G::Status},
      {"RI0000000", std::nullopt},
  });
}

TEST(ParseCatAnswer, MeterAnswers) {
  // TX0 both clears transmitting and zeroes all six transmit meters, while TX1 and TX2 only set
  // transmitting.
  const Change meters_zero = [](RadioState& s) {
    s.transmitting = false;
    s.po_meter = s.alc_meter = s.swr_meter = s.comp_meter = s.id_meter = s.vdd_meter = 0;
  };
  // SM takes three digits from 0 to 255. RM's digit 3 to 8 picks a meter, and the value is the
  // next three characters, where a leading '+' is allowed and trailing text is ignored.
  check({
      {"TX0", G::Meter, meters_zero},
      {"TX1", G::Meter, [](RadioState& s) { s.transmitting = true; }},
      {"TX2", G::Meter, [](RadioState& s) { s.transmitting = true; }},
      {"TX", std::nullopt},
      {"SM0000", G::Meter,
       [](RadioState& s) {
         s.s_meter_raw = 0;
         s.s_meter_dbm = -127.0f;
       }},
      {"SM0128", G::Meter,
       [](RadioState& s) {
         s.s_meter_raw = 128;
         s.s_meter_dbm = -73.0f;
       }},
      {"SM0255", G::Meter,
       [](RadioState& s) {
         s.s_meter_raw = 255;
         s.s_meter_dbm = -13.46875f;
       }},
      {"SM0256", std::nullopt},
      {"SM012", std::nullopt},
      {"SM0-12", std::nullopt},
      {"RM3010000", G::Meter, [](RadioState& s) { s.comp_meter = 10; }},
      {"RM4011", G::Meter, [](RadioState& s) { s.alc_meter = 11; }},
      {"RM5012", G::Meter, [](RadioState& s) { s.po_meter = 12; }},
      {"RM6013", G::Meter, [](RadioState& s) { s.swr_meter = 13; }},
      {"RM7014", G::Meter, [](RadioState& s) { s.id_meter = 14; }},
      {"RM8+15", G::Meter, [](RadioState& s) { s.vdd_meter = 15; }},
      {"RM9015", std::nullopt},
      {"RM301x", std::nullopt},
  });
}

TEST(ParseCatAnswer, SMeterCurve) {
  // Below S9 the curve climbs 54 dB over 50 units, above it 6 dB per 5 units.
  RadioState s;
  float previous = -1000.0f;
  for (int raw = 0; raw <= 255; ++raw) {
    char text[8];
    // Builds "SM0" plus three digits for every raw value from 0 to 255, so the dBm value must rise
    // at every step.
    std::snprintf(text, sizeof text, "SM0%03d", raw);
    ASSERT_EQ(parse_cat_answer(text, s), G::Meter);
    EXPECT_GT(s.s_meter_dbm, previous) << raw;
    previous = s.s_meter_dbm;
  }
  ASSERT_TRUE(parse_cat_answer("SM0129", s));
  // At 128 the two parts of the curve meet at -73 dBm, since 128 / 2.56 = 50; 129 uses the steeper
  // part above S9.
  EXPECT_FLOAT_EQ(s.s_meter_dbm, (129 / 2.56f - 50.0f) * 6.0f / 5.0f - 73.0f);
  ASSERT_TRUE(parse_cat_answer("SM0127", s));
  EXPECT_FLOAT_EQ(s.s_meter_dbm, (127 / 2.56f) * 54.0f / 50.0f - 127.0f);
}

TEST(ParseCatAnswer, VfoAnswers) {
  // FA and FB read exactly nine characters and ignore the rest, so "FA4294967295" gives 429496729;
  // a single '+' is one of the nine, while '-', spaces, a second '+', non-digits and NUL are
  // rejected. An unknown MD code gives "UNK", and FT is on only for '1'.
  check({
      {"FA014074000", G::Vfo, [](RadioState& s) { s.vfo_a_hz = 14074000; }},
      {"FA+14074000", G::Vfo, [](RadioState& s) { s.vfo_a_hz = 14074000; }},
      {"FA4294967295", G::Vfo, [](RadioState& s) { s.vfo_a_hz = 429496729; }},
      {"FA007000000;junk", G::Vfo, [](RadioState& s) { s.vfo_a_hz = 7000000; }},
      {"FB000000000", G::Vfo, [](RadioState& s) { s.vfo_b_hz = 0; }},
      {"FA01407400", std::nullopt},
      {"FA0140740x0", std::nullopt},
      {"FA-14074000", std::nullopt},
      {"FA 14074000", std::nullopt},
      {"FA++1407400", std::nullopt},
      {"FA01407\xc3\xa9"
       "00",
       std::nullopt},
      {std::string("FA0140\0"
                   "7400",
                   11),
       std::nullopt},
      {"MD02", G::Vfo, [](RadioState& s) { s.vfo_a_mode = "USB"; }},
      {"MD03", G::Vfo, [](RadioState& s) { s.vfo_b_mode = "CW-U"; }, true},
      {"MD0G", G::Vfo, [](RadioState& s) { s.vfo_b_mode = "UNK"; }, true},
      {"MD0\xc3\xa9", G::Vfo, [](RadioState& s) { s.vfo_a_mode = "UNK"; }},
      {"MD1F", G::Vfo, [](RadioState& s) { s.vfo_b_mode = "D-FM-N"; }},
      {"MD11", G::Vfo, [](RadioState& s) { s.vfo_a_mode = "LSB"; }, true},
      {"MD0", std::nullopt},
      {"MD2A", std::nullopt},
      {"VS1", G::Vfo, [](RadioState& s) { s.vfo_b_selected = 1; }},
      {"VS0", G::Vfo, [](RadioState& s) { s.vfo_b_selected = 0; }, true},
      {"VS", std::nullopt},
      {"VS+", std::nullopt},
      {"VSx", std::nullopt},
      {"FT1", G::Vfo, [](RadioState& s) { s.split = true; }},
      {"FT0", G::Vfo, [](RadioState& s) { s.split = false; }},
      {"FT2", G::Vfo, [](RadioState& s) { s.split = false; }},
      {"FT-", std::nullopt},
  });
}

TEST(ParseCatAnswer, LevelAnswers) {
  // A level may have leading zeros and one '+' but must be all digits and at most 255; very long
  // values are rejected rather than wrapped. MG and PC have no "0" after the command.
  check({
      {"AG0123", G::Level, [](RadioState& s) { s.af_gain = 123; }},
      {"AG0+5", G::Level, [](RadioState& s) { s.af_gain = 5; }},
      {"AG00000000255", G::Level, [](RadioState& s) { s.af_gain = 255; }},
      {"AG0256", std::nullopt},
      {"AG099999999999999999999", std::nullopt},
      {"AG0", std::nullopt},
      {"AG0+", std::nullopt},
      {"AG0-1", std::nullopt},
      {"AG012 ", std::nullopt},
      {"RG0200", G::Level, [](RadioState& s) { s.rf_gain = 200; }},
      {"SQ0100", G::Level, [](RadioState& s) { s.squelch = 100; }},
      {"SQ0250", G::Level, [](RadioState& s) { s.squelch = 250; }},
      {"MG050", G::Level, [](RadioState& s) { s.mic_gain = 50; }},
      {"MG", std::nullopt},
      {"PC100", G::Level, [](RadioState& s) { s.tx_power = 100; }},
      {"PC1.5", std::nullopt},
  });
}

TEST(ParseCatAnswer, DspAnswers) {
  // NR sets only nr_on and leaves the level; GT maps 0 to 0, 1 to 2, 2 to 3, 3 to 4, 4 to 1 and
  // other digits to 0. SS needs ten characters, and its first value digit gives the speed or span.
  check({
      {"RL015", G::Dsp, [](RadioState& s) { s.nr_level = 15; }},
      {"RL01", std::nullopt},
      {"RL0x5", std::nullopt},
      {"NR00", G::Dsp, [](RadioState& s) { s.nr_on = false; }},  // the level stays
      {"NR01", G::Dsp, [](RadioState& s) { s.nr_on = true; }},
      {"NR0", std::nullopt},
      {"NA01", G::Dsp, [](RadioState& s) { s.narrow = true; }},
      {"NA00", G::Dsp, [](RadioState& s) { s.narrow = false; }},
      {"NB00", G::Dsp, [](RadioState& s) { s.noise_blanker = false; }},
      {"BC00", G::Dsp, [](RadioState& s) { s.notch = false; }},
      {"SH0012", G::Dsp, [](RadioState& s) { s.width_id = 12; }},
      {"SH001", std::nullopt},
      {"SH0", std::nullopt},
      {"GT00", G::Dsp, [](RadioState& s) { s.agc = 0; }},
      {"GT01", G::Dsp, [](RadioState& s) { s.agc = 2; }},
      {"GT02", G::Dsp, [](RadioState& s) { s.agc = 3; }},
      {"GT03", G::Dsp, [](RadioState& s) { s.agc = 4; }},
      {"GT04", G::Dsp, [](RadioState& s) { s.agc = 1; }},
      {"GT07", G::Dsp, [](RadioState& s) { s.agc = 0; }},
      {"GT0+", std::nullopt},
      {"RA03", G::Dsp, [](RadioState& s) { s.attenuator = 3; }},
      {"PA00", G::Dsp, [](RadioState& s) { s.preamp = 0; }},
      {"PA0", std::nullopt},
      {"SS0050000", std::nullopt},
      {"SS00500000", G::Dsp, [](RadioState& s) { s.scope_speed = 5; }},
      {"SS05900000", G::Dsp, [](RadioState& s) { s.scope_span = 9; }},
      {"SS05x00000", std::nullopt},
  });
}

TEST(ParseCatAnswer, ScopeLevelIsAFiniteDecimal) {
  // The scope level is a plain decimal with at most one sign: values that underflow become 0 or
  // keep a tiny value, while overflow, inf, nan, hex and a comma are rejected.
  check({
      {"SS04+00.00", G::Dsp, [](RadioState& s) { s.scope_level_db = 0.0f; }},
      {"SS04-12.50", G::Dsp, [](RadioState& s) { s.scope_level_db = -12.5f; }},
      {"SS04+12.50", G::Dsp, [](RadioState& s) { s.scope_level_db = 12.5f; }},
      {"SS04-05.0000000", G::Dsp, [](RadioState& s) { s.scope_level_db = -5.0f; }},
      {"SS0412.500", G::Dsp, [](RadioState& s) { s.scope_level_db = 12.5f; }},
      {"SS04+12.5", std::nullopt},
      {"SS04 12.50", std::nullopt},
      {"SS04+-12.5", std::nullopt},
      {"SS04++12.5", std::nullopt},
      {"SS0412.5e0", std::nullopt},
      {"SS041e-990", G::Dsp, [](RadioState& s) { s.scope_level_db = 0.0f; }},
      {"SS049e-500", G::Dsp, [](RadioState& s) { s.scope_level_db = 0.0f; }},
      {"SS041e-400", G::Dsp, [](RadioState& s) { s.scope_level_db = 1e-40f; }},
      {"SS041e9990", std::nullopt},
      {"SS04-1e390", std::nullopt},
      {"SS04+inf00", std::nullopt},
      {"SS04nan000", std::nullopt},
      {"SS04infin0", std::nullopt},
      {"SS040x1p30", std::nullopt},
      {"SS0412,500", std::nullopt},
  });
}

TEST(ParseCatAnswer, NoiseIsIgnored) {
  // Empty text, single characters, lowercase, a leading space, non-ASCII bytes, a leading NUL,
  // unknown commands and EX with another menu number are all rejected without changing the state.
  check({
      {"", std::nullopt},
      {"X", std::nullopt},
      {"?", std::nullopt},
      {"ps1", std::nullopt},
      {" PS1", std::nullopt},
      {"\xff\xfe", std::nullopt},
      {std::string("\0PS1", 4), std::nullopt},
      {"ZZ0123456789", std::nullopt},
      {"EX0301021", std::nullopt},
  });
}

TEST(ParseCatAnswer, SingleBytesAreComparedRaw) {
  // A flag byte is read as it is, whatever the bytes around it: "1" alone means on.
  check({
      {"PS\xef\xbf\xbd", G::Status, [](RadioState& s) { s.power_on = false; }},
      {std::string("LK\0", 3), G::Status, [](RadioState& s) { s.locked = false; }},
      {"NA0\xc3\xa9", G::Dsp, [](RadioState& s) { s.narrow = false; }},
  });
}

TEST(ParseCatAnswer, RiAnswerIsLoggedAndChangesNothing) {
  // A ring buffer sink printing name|level|message captures what the reader logger writes during
  // the call.
  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4);
  sink->set_pattern("%n|%l|%v");
  const auto reader = rigpanel::logger("rigpanel::cat::reader");
  const auto level = reader->level();
  reader->sinks().push_back(sink);
  // The logger's level is raised to info for the call and restored afterwards, together with its
  // sinks.
  reader->set_level(spdlog::level::info);

  RadioState s;
  const auto group = parse_cat_answer("RI0123456789", s);

  // The sink and level are restored before any assertion, so a failing assertion cannot leave them
  // attached.
  reader->sinks().pop_back();
  reader->set_level(level);
  EXPECT_EQ(group, G::Status);
  EXPECT_EQ(s, RadioState{});
  // Exactly one line: the RI text is logged whole, while the state stays default.
  const auto lines = sink->last_formatted();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "rigpanel::cat::reader|info|RI RESPONSE: RI0123456789\n");
}

}  // namespace
}  // namespace rigpanel::cat
