/*
 * Tests the CAT manager through ManagerHarness, which joins the manager to a fake radio, a fake
 * port, a fake clock, a command sender and a state channel. Each test queues radio answers at
 * chosen instants, sends commands and runs passes, then checks the texts written, the sleeps the
 * clock recorded, the published states, the manager's mirror and the captured log. Time is
 * simulated: moving the clock forward, or setting when a read ends, decides which answers a pass
 * sees and whether the silence, hold-off, poll and scan intervals have run out. SetUp empties the
 * log capture so each test checks only its own records.
 */
#include "cat/manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "support/cat/log_capture.h"
#include "support/cat/manager_harness.h"

namespace rigpanel::cat {
namespace {

using manager::ManagerConfig;
using std::chrono::milliseconds;
using test::ManagerHarness;
using test::take_log;
using test::take_log_messages;

class CatManagerTest : public ::testing::Test {
 protected:
  // Empties the log capture so records left by an earlier test never reach this test's log checks.
  void SetUp() override { take_log(); }
};

// Counts exact matches only, so a text that merely contains `text` is not counted.
std::size_t count_of(const std::vector<std::string>& texts, std::string_view text) {
  return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
}

// Building the harness starts the manager, and exactly one default-constructed state must be
// published before any pass runs.
TEST_F(CatManagerTest, StartPublishesTheDefaultStateOnce) {
  ManagerHarness h;
  const auto first = h.drain();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0], RadioState{});
}

// ---- link silence -------------------------------------------------------------------------------

TEST_F(CatManagerTest, SilenceSetsLinkErrorAfterMoreThan2500WholeMilliseconds) {
  // `extra` adds time below one millisecond, showing that silence is measured in whole
  // milliseconds: 2500 ms plus 900 µs still counts as 2500 and raises no error, while 2501 ms
  // does.
  struct Case {
    milliseconds read_ends_at;
    std::chrono::microseconds extra;
    bool link_error;
  };
  for (const Case c : {Case{milliseconds(2500), {}, false}, Case{milliseconds(2500), std::chrono::microseconds(900), false},
                       Case{milliseconds(2501), {}, true}}) {
    ManagerHarness h;
    h.radio.set_muted(true);
    h.drain();
    // The clock is set 20 ms short of the intended end so that the pass's read ends at
    // read_ends_at plus extra.
    h.clock.advance_to(h.start + c.read_ends_at - milliseconds(20) + c.extra);
    const auto published = h.pass();
    // The radio is muted, so the only possible publish is the one that turns link_error on; the
    // streamed count names the failing case.
    ASSERT_EQ(published.size(), c.link_error ? 1u : 0u) << c.read_ends_at.count();
    if (c.link_error) {
      EXPECT_TRUE(published[0].link_error);
    }
    EXPECT_EQ(h.manager->mirror().link_error, c.link_error);
  }
}

TEST_F(CatManagerTest, SilenceIsPublishedOnceAndAnyRecognisedAnswerClearsIt) {
  ManagerHarness h(ManagerConfig{15, 0, {}});
  h.radio.set_muted(true);
  std::size_t error_publishes = 0;
  // Five simulated seconds of silence span many passes, yet the error must be published only once,
  // not again on every pass.
  while (h.now_ms() < 5000) {
    for (const auto& s : h.pass()) error_publishes += s.link_error ? 1 : 0;
  }
  EXPECT_EQ(error_publishes, 1u);

  // The recovering answer's group is held off by a command just taken; it still publishes the recovery.
  h.send(CatCommand::SetVfoAFreq{7000000});
  h.pass();
  // The FA answer falls in the same group as the frequency command and so lies inside its
  // hold-off, but it still publishes because it turns link_error off.
  h.radio.inject(h.at_ms(h.now_ms() + 5), "FA007000000;");
  const auto recovered = h.pass();
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_FALSE(recovered[0].link_error);
}

TEST_F(CatManagerTest, ARecognisedAnswerRestartsTheSilenceTimer) {
  ManagerHarness h;
  h.radio.set_muted(true);
  h.radio.inject(h.at_ms(2000), "SM0000;");
  // With the answer queued for 2000 ms, the pass's read picks it up and ends there, which restarts
  // the silence timer at 2000.
  h.advance_to_ms(1990);
  h.pass();
  // From the answer at 2000 ms, silence must exceed 2500 whole milliseconds, so no error at 4500
  // and an error at 4501.
  for (const auto& [read_ends_at, link_error] : {std::pair{4500, false}, std::pair{4501, true}}) {
    h.set_read_to_end_at_ms(read_ends_at);
    h.pass();
    EXPECT_EQ(h.manager->mirror().link_error, link_error) << read_ends_at;
  }
}

TEST_F(CatManagerTest, AnswersTooShortToParseDoNotResetTheLinkTimer) {
  ManagerHarness h;
  h.radio.set_muted(true);
  // Empty pieces, a lone "X" and a bare "PS" are all unparsable, so none of them restarts the
  // timer and the error comes at 2501 ms, counted from the start.
  h.radio.inject(h.at_ms(2000), ";;X;PS;");
  h.drain();
  h.advance_to_ms(1990);
  EXPECT_TRUE(h.pass().empty());
  EXPECT_EQ(h.now_ms(), 2000);
  // 2501 ms from the start is past the limit only because the answers at 2000 ms left the timer
  // where it was.
  h.set_read_to_end_at_ms(2501);
  const auto published = h.pass();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_TRUE(published[0].link_error);
}

// ---- commands and hold-off ----------------------------------------------------------------------

TEST_F(CatManagerTest, TwoCommandsInOnePassWriteTwoTextsFortyMillisecondsApartAndPublishOnce) {
  ManagerHarness h;
  h.radio.set_muted(true);
  h.drain();
  h.advance_to_ms(10);
  h.send(CatCommand::SetAfGain{120});
  h.send(CatCommand::SetRfGain{7});
  const auto published = h.pass();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0].af_gain, 120);
  EXPECT_EQ(published[0].rf_gain, 7);
  const auto writes = h.written_at();
  ASSERT_GE(writes.size(), 2u);
  // Each write is followed by a 40 ms pause, so the second text goes out at 10 + 40 = 50 ms, and
  // both mirror changes share one publish.
  EXPECT_EQ(writes[0], std::make_pair(10LL, std::string("AG0120;")));
  EXPECT_EQ(writes[1], std::make_pair(50LL, std::string("RG0007;")));
  EXPECT_EQ(h.clock.sleeps, (std::vector<milliseconds>{milliseconds(40), milliseconds(40)}));
  // Each written text is logged once, in write order.
  EXPECT_EQ(take_log(), (std::vector<test::LogRecord>{{"INFO", "DEBUG SEND: AG0120;"}, {"INFO", "DEBUG SEND: RG0007;"}}));
}

// Neither mode command here nor the scan level produces a text to write; the mirror still takes
// the last mode exactly as sent, separators included, and one publish covers all three commands.
TEST_F(CatManagerTest, CommandsWithoutTextChangeTheMirrorButWriteNothingAndDoNotPause) {
  ManagerHarness h;
  h.radio.set_muted(true);
  h.drain();
  h.send(CatCommand::SetMainMode{"DATA-FM-N"});
  h.send(CatCommand::SetMainMode{"USB;TX1;"});
  h.send(CatCommand::SetScanLevel{3});
  const auto published = h.pass();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0].vfo_a_mode, "USB;TX1;");
  EXPECT_EQ(published[0].scan_level, 3);
  EXPECT_TRUE(h.written().empty());
  EXPECT_TRUE(h.clock.sleeps.empty());
  EXPECT_TRUE(take_log_messages().empty());
}

// The fake port rejects every write, yet the manager publishes without raising link_error and
// keeps the usual 40 ms pause.
TEST_F(CatManagerTest, AFailedWriteIsIgnoredButStillPaused) {
  ManagerHarness h;
  h.radio.set_muted(true);
  h.port.fail_writes = true;
  h.send(CatCommand::SetLock{true});
  h.drain();
  const auto published = h.pass();
  ASSERT_EQ(published.size(), 1u);
  EXPECT_FALSE(published[0].link_error);
  EXPECT_EQ(h.clock.sleeps, std::vector<milliseconds>{milliseconds(40)});
  // The failed text is still recorded by the fake port, which shows the write was attempted.
  EXPECT_EQ(h.written().front(), "LK1;");
}

// The hold-off lasts 1500 whole milliseconds from the group's instant: 1'500'900 µs is still held
// and only 1'501'000 µs publishes. The mirror takes the answer in every case.
TEST_F(CatManagerTest, AnAnswerWithinTheHoldOffUpdatesTheMirrorWithoutPublishing) {
  struct Case {
    std::chrono::microseconds after_command;
    std::size_t publishes;
  };
  using std::chrono::microseconds;
  for (const Case c : {Case{microseconds(1'500'000), 0}, Case{microseconds(1'500'900), 0},
                       Case{microseconds(1'501'000), 1}}) {
    ManagerHarness h;
    h.radio.set_muted(true);
    h.send(CatCommand::SetAfGain{10});
    h.send(CatCommand::SetRfGain{20});
    // The group's instant is that of its last command, taken after the first one's 40 ms pause.
    const auto command_at = h.clock.now() + milliseconds(40);
    h.pass();
    const auto answer_at = command_at + c.after_command;
    h.radio.inject(answer_at, "AG0200;");
    // The clock stops 5 ms before the answer so that the pass's read receives it.
    h.clock.advance_to(answer_at - milliseconds(5));
    const auto published = h.pass();
    EXPECT_EQ(h.manager->mirror().af_gain, 200);
    EXPECT_EQ(published.size(), c.publishes) << c.after_command.count();
  }
}

TEST_F(CatManagerTest, AMeterAnswerInAHeldPassPublishesTheHeldValueToo) {
  ManagerHarness h;
  h.radio.set_muted(true);
  h.send(CatCommand::SetAfGain{10});
  h.pass();
  h.radio.inject(h.at_ms(h.now_ms() + 5), "AG0200;");
  // The first AG answer lies inside the Level hold-off: the mirror takes it but nothing is
  // published.
  EXPECT_TRUE(h.pass().empty());
  h.radio.inject(h.at_ms(h.now_ms() + 5), "AG0201;SM0050;");
  const auto published = h.pass();
  ASSERT_EQ(published.size(), 1u);
  // The S-meter answer is not held, and its publish carries the held gain from the same pass as
  // well.
  EXPECT_EQ(published[0].af_gain, 201);
  EXPECT_EQ(published[0].s_meter_raw, 50);
}

// Passes until `poll` is the last text written.
void pass_until_polled(ManagerHarness& h, std::string_view poll) {
  // Stops after 200 passes at most, so a poll that never comes fails the assertion instead of
  // looping forever.
  for (int pass = 0; pass < 200 && (h.written().empty() || h.written().back() != poll); ++pass) h.pass();
  ASSERT_EQ(h.written().back(), poll);
}

TEST_F(CatManagerTest, AnAnswerChangesTheMirrorUnlessItsPollCameBeforeACommandOfItsGroup) {
  struct Case {
    bool polled_after_command;  // whether "AG0;" is written after the command or before it
    CatCommand command;
    std::uint8_t af_gain;  // what the mirror holds after the radio's "AG0200;"
  };
  // Case one polls after the command, so the answer applies; case two answers a poll made before a
  // Level command, so the mirror keeps the commanded 10; case three's command is in the Vfo group,
  // so the older poll's answer still applies.
  for (const Case& c : {Case{true, CatCommand::SetAfGain{10}, 200}, Case{false, CatCommand::SetAfGain{10}, 10},
                        Case{false, CatCommand::SetVfoAFreq{7000000}, 200}}) {
    ManagerHarness h;
    h.radio.set_muted(true);
    // "AC;" comes just before "AG0;" in the round.
    pass_until_polled(h, c.polled_after_command ? "AC;" : "AG0;");
    h.send(c.command);
    h.pass();
    if (c.polled_after_command) pass_until_polled(h, "AG0;");
    h.radio.inject(h.at_ms(h.now_ms() + 5), "AG0200;");
    // Discards states from earlier passes so that `published` holds only this pass's states.
    h.drain();
    const auto published = h.pass();
    EXPECT_EQ(h.manager->mirror().af_gain, c.af_gain) << c.polled_after_command << " " << c.command;
    EXPECT_FALSE(h.manager->mirror().link_error);
    // Inside the hold-off the answer does not publish by itself.
    EXPECT_EQ(published.size(), c.command.answer_group() == AnswerGroup::Level ? 0u : 1u);
  }
}

// The radio reports its transmit state in a meter answer: an RX click must not be shown undone (and a
// second click then sent as TX) by the answer to the "TX;" written just before it.
TEST_F(CatManagerTest, ATransmitSwitchIsNotUndoneByTheAnswerToAnEarlierTxPoll) {
  ManagerHarness h;
  h.radio.set_muted(true);
  h.send(CatCommand::SetTransmit{true});
  h.pass();
  pass_until_polled(h, "TX;");
  h.send(CatCommand::SetTransmit{false});
  h.pass();
  // This TX1 answers the poll written before the receive command, so it must not put the mirror
  // back into transmit.
  h.radio.inject(h.at_ms(h.now_ms() + 5), "TX1;");
  h.pass();
  EXPECT_FALSE(h.manager->mirror().transmitting);
  // The answer to a later poll is the radio's word again.
  pass_until_polled(h, "TX;");
  h.radio.inject(h.at_ms(h.now_ms() + 5), "TX1;");
  h.pass();
  EXPECT_TRUE(h.manager->mirror().transmitting);
}

TEST_F(CatManagerTest, AScanStepIsNotUndoneByTheAnswerToAnEarlierFrequencyPoll) {
  ManagerHarness h;
  h.radio.set_muted(true);
  pass_until_polled(h, "FA;");
  h.send(CatCommand::ScanUp{100});
  h.pass();
  // ScanUp moves the mirror at once by its 100 Hz step, before any answer arrives.
  ASSERT_EQ(h.manager->mirror().vfo_a_hz, 14074100u);
  // Answers the FA poll written before the scan command, so the stepped frequency must stay.
  h.radio.inject(h.at_ms(h.now_ms() + 5), "FA014074000;");
  h.pass();
  EXPECT_EQ(h.manager->mirror().vfo_a_hz, 14074100u);
}

TEST_F(CatManagerTest, AnswersSplitAcrossReadsAreJoined) {
  ManagerHarness h;
  h.radio.set_muted(true);
  h.radio.inject(h.at_ms(5), "FA014074000;FB0070");
  // The FB answer is cut after "FB0070"; the rest arrives at 60 ms and the first piece is kept
  // until then.
  h.radio.inject(h.at_ms(60), "00000;");
  h.drain();
  h.pass();
  EXPECT_EQ(h.manager->mirror().vfo_a_hz, 14074000u);
  // The unfinished FB answer must leave vfo_b_hz at its starting value until its end arrives.
  EXPECT_EQ(h.manager->mirror().vfo_b_hz, 14074000u);
  h.advance_to_ms(55);
  h.pass();
  EXPECT_EQ(h.manager->mirror().vfo_b_hz, 7000000u);
}

TEST_F(CatManagerTest, ABurstLongerThanOneReadTakesTwoPasses) {
  ManagerHarness h;
  h.radio.set_muted(true);
  std::string burst;
  while (burst.size() < 290) burst += "SM0010;";
  burst += "FA003500000;";  // bytes 294-305, beyond the first 256
  // Each "SM0010;" is 7 bytes, so the loop stops at 42 copies, 294 bytes, and the first pass's
  // read of 256 bytes never reaches the FA answer.
  h.radio.inject(h.at_ms(1), burst);
  h.pass();
  EXPECT_EQ(h.manager->mirror().vfo_a_hz, 14074000u);
  h.pass();
  EXPECT_EQ(h.manager->mirror().vfo_a_hz, 3500000u);
}

TEST_F(CatManagerTest, GarbageAndTextThatNeverEndsAreSurvived) {
  ManagerHarness h;
  h.radio.set_muted(true);
  // Forty blocks of 256 bytes, none of them a ';', make one text that never ends; later passes
  // must still read and parse the answers that follow.
  for (int i = 0; i < 40; ++i) h.radio.inject(h.at_ms(1 + i), std::string(256, static_cast<char>('\x80' + i)));
  // "FA01407400" has only eight digits and "SM0256" is out of range, so both are rejected; only
  // the last FA answer changes the frequency and the S-meter stays at 0.
  h.radio.inject(h.at_ms(100), "\xff\xfe;PS\xff;FA01407400;SM0256;;FA003500000;");
  while (h.now_ms() < 200) h.pass();
  EXPECT_EQ(h.manager->mirror().vfo_a_hz, 3500000u);
  EXPECT_FALSE(h.manager->mirror().power_on);  // "PS" and any byte but '1' reads as off
  EXPECT_EQ(h.manager->mirror().s_meter_raw, 0);
}

TEST_F(CatManagerTest, APollRoundThroughASplittingAndBatchingRadioFillsTheMirror) {
  ManagerHarness h(ManagerConfig{15, 0, {}});
  // The answers come late, in batches of four, split into 5-byte pieces, so every answer in the
  // round must be joined from several reads.
  h.radio.configure([](test::FakeRadio::Behaviour& b) {
    b.answer_delay = milliseconds(3);
    b.batch_answers = 4;
    b.piece_bytes = 5;
    b.piece_gap = milliseconds(25);  // longer than a read's wait: pieces arrive in separate reads
  });
  h.radio.update([](test::RadioModel& m) {
    m.transmitting = true;
    m.tx_meters = {1, 2, 3, 4, 5, 6};
    m.scope_level_db = -12.5f;
  });
  while (h.now_ms() < 8000) h.pass();
  // The expected values are those the fake radio's model answers with, plus the fields set through
  // update above.
  const RadioState& s = h.manager->mirror();
  EXPECT_EQ(s.radio_callsign, "DL1ABC");
  EXPECT_EQ(s.vfo_a_hz, 14074000u);
  EXPECT_EQ(s.vfo_b_hz, 7074000u);
  EXPECT_EQ(s.vfo_a_mode, "USB");
  EXPECT_EQ(s.vfo_b_mode, "LSB");
  EXPECT_EQ(s.af_gain, 30);
  EXPECT_EQ(s.rf_gain, 255);
  EXPECT_EQ(s.mic_gain, 50);
  EXPECT_EQ(s.tx_power, 100);
  EXPECT_EQ(s.width_id, 10);
  EXPECT_EQ(s.agc, 1);
  EXPECT_EQ(s.scope_span, 6);
  EXPECT_FLOAT_EQ(s.scope_level_db, -12.5f);
  EXPECT_TRUE(s.transmitting);
  EXPECT_EQ(s.comp_meter, 1);
  EXPECT_EQ(s.vdd_meter, 6);
  EXPECT_FALSE(s.link_error);
}

// The radio answers RL0 with the level it keeps while NR is off: no published state may show it then,
// whichever of the two answers comes first.
TEST_F(CatManagerTest, NoiseReductionShowsTheSameLevelInEveryPublishedState) {
  struct Case {
    bool nr_on;
    const char* first;
    const char* second;
  };
  for (const Case& c : {Case{false, "RL005;", "NR00;"}, Case{false, "NR00;", "RL005;"},
                        Case{true, "RL005;", "NR01;"}, Case{true, "NR01;", "RL005;"}}) {
    SCOPED_TRACE(fmt::format("{}{}", c.first, c.second));
    ManagerHarness h;
    h.radio.set_muted(true);
    for (int round = 0; round < 5; ++round) {
      h.radio.inject(h.at_ms(100 + 200 * round), c.first);
      h.radio.inject(h.at_ms(200 + 200 * round), c.second);
    }
    std::vector<RadioState> states;
    while (h.now_ms() < 1200) {
      for (RadioState& s : h.pass()) states.push_back(std::move(s));
    }
    // After the first round both answers are known; from then on every state shows one level.
    const auto known = std::find_if(states.begin(), states.end(), [](const RadioState& s) { return s.nr_level == 5; });
    ASSERT_NE(known, states.end());
    for (auto s = known + 1; s != states.end(); ++s) EXPECT_EQ(s->shown_nr_level(), c.nr_on ? 5 : 0);
  }
}

// Each pass makes one read; a read that returns no bytes must neither close the port nor stop
// later passes.
TEST_F(CatManagerTest, AReadOfZeroBytesGoesOn) {
  ManagerHarness h;
  h.port.zero_reads = 3;
  for (int i = 0; i < 3; ++i) h.pass();
  EXPECT_EQ(h.port.reads, 3u);
  EXPECT_FALSE(h.port.closed);
}

// ---- polling ------------------------------------------------------------------------------------

TEST_F(CatManagerTest, PollsWaitFiftyMillisecondsSinceTheLastPoll) {
  // The first poll of a round is "PS;" and may go out only once 50 ms have passed, so a read
  // ending at 49 ms writes nothing.
  for (const auto& [check_at, polled] : {std::pair{49, false}, std::pair{50, true}}) {
    ManagerHarness h;
    h.radio.set_muted(true);
    h.set_read_to_end_at_ms(check_at);
    h.pass();
    EXPECT_EQ(h.written(), polled ? std::vector<std::string>{"PS;"} : std::vector<std::string>{}) << check_at;
  }
}

TEST_F(CatManagerTest, PollRoundSkipsTheTransmitMetersWhileReceiving) {
  ManagerHarness h(ManagerConfig{15, 0, {}});
  h.radio.set_muted(true);
  std::vector<std::size_t> polls_per_pass;
  while (h.port.writes.size() < 30) {
    const std::size_t before = h.port.writes.size();
    h.pass();
    polls_per_pass.push_back(h.port.writes.size() - before);
  }
  // At most one poll is written per pass and successive writes are at least 50 ms apart.
  EXPECT_LE(*std::max_element(polls_per_pass.begin(), polls_per_pass.end()), 1u);
  const auto writes = h.written_at();
  for (std::size_t i = 1; i < writes.size(); ++i) EXPECT_GE(writes[i].first - writes[i - 1].first, 50);
  // Without the six RM meter polls the receive round has 29 entries, so the 29th write is "PA0;"
  // and the 30th wraps back to "PS;".
  EXPECT_EQ(writes[28].second, "PA0;");
  EXPECT_EQ(writes[29].second, "PS;");
  for (const auto& w : writes) EXPECT_FALSE(w.second.starts_with("RM")) << w.second;
}

// After the command's own "TX1;", 36 polls show all 35 entries in order and then the wrap to
// "PS;".
TEST_F(CatManagerTest, PollRoundHasAllThirtyFiveEntriesWhileTransmitting) {
  constexpr std::array<std::string_view, 35> ROUND{
      "PS;",  "LK;",  "EX040101;", "FA;",  "FB;",  "MD0;", "MD1;", "VS;",  "FT;",  "SS00;", "SS04;", "SS05;",
      "SM0;", "TX;",  "AC;",       "AG0;", "RG0;", "SQ0;", "MG;",  "PC;",  "RL0;", "NR0;",  "NA0;", "NB0;",
      "BC0;", "SH0;", "GT0;",      "RA0;", "PA0;", "RM3;", "RM4;", "RM5;", "RM6;", "RM7;",  "RM8;"};
  ManagerHarness h(ManagerConfig{15, 0, {}});
  h.radio.set_muted(true);
  h.send(CatCommand::SetTransmit{true});
  const std::size_t first_poll = 1;  // right after "TX1;"
  while (h.port.writes.size() < first_poll + 36) h.pass();
  const auto polls = h.written(first_poll);
  for (std::size_t i = 0; i < 36; ++i) EXPECT_EQ(polls[i], ROUND[i % 35]) << i;

  // Back to receive in the middle of the meters: the rest of them are skipped and the round wraps.
  for (int i = 0; i < 200 && h.written().back() != "RM4;"; ++i) h.pass();
  ASSERT_EQ(h.written().back(), "RM4;");
  const std::size_t receive_from = h.port.writes.size();
  h.send(CatCommand::SetTransmit{false});
  while (h.port.writes.size() < receive_from + 3) h.pass();
  // The receive command's text goes first, then the round skips RM5 to RM8 and starts again at
  // "PS;".
  EXPECT_EQ(h.written(receive_from), (std::vector<std::string>{"TX0;", "PS;", "LK;"}));
}

// ---- power-on and macros ------------------------------------------------------------------------

TEST_F(CatManagerTest, FirstPowerOnAnswerWaitsSixSecondsThenSendsTheTrimmedMacros) {
  // Surrounding whitespace is trimmed from each macro and empty or blank entries are skipped, so
  // only "AG0;RG0;" and "FA;" are written. The 100 shows up as the pause after each macro.
  ManagerHarness h(ManagerConfig{0, 100, {" \tAG0;RG0; \xE3\x80\x80", "", "  ", "FA;", "\n"}});
  h.radio.set_answer_ps(true);
  h.drain();
  take_log();
  // Every published state, with the number of writes made before it was published.
  std::vector<std::pair<std::size_t, RadioState>> published;
  // Tags each newly published state with the number of writes made before it, so publish order can
  // be compared with write order.
  const auto collect = [&](std::size_t writes_before) {
    for (auto& s : h.drain()) published.emplace_back(writes_before, std::move(s));
  };
  // Collecting before every write catches states published between writes, before the pass
  // returns.
  h.port.on_write = [&](std::string_view) { collect(h.port.writes.size() - 1); };
  for (std::size_t i = 0; i < 10 && !h.manager->mirror().power_on; ++i) {
    EXPECT_TRUE(h.manager->pass());
    collect(h.port.writes.size());
  }
  ASSERT_TRUE(h.manager->mirror().power_on);
  h.port.on_write = nullptr;
  // The first publish that shows the power on comes after the wait and both macros.
  const auto shown = std::find_if(published.begin(), published.end(), [](const auto& p) { return p.second.power_on; });
  ASSERT_NE(shown, published.end());
  // The PS poll and both macros, three writes in all, must come before power-on is first
  // published.
  EXPECT_GE(shown->first, 3u);
  // One 6 s wait for the power-on edge, then one 100 ms pause after each of the two macros.
  EXPECT_EQ(h.clock.sleeps,
            (std::vector<milliseconds>{milliseconds(6000), milliseconds(100), milliseconds(100)}));
  const auto writes = h.written();
  ASSERT_GE(writes.size(), 3u);
  EXPECT_EQ(writes[0], "PS;");
  EXPECT_EQ(writes[1], "AG0;RG0;");
  EXPECT_EQ(writes[2], "FA;");
  EXPECT_EQ(take_log_messages(),
            (std::vector<std::string>{
                "DEBUG: Radio power ON detected, waiting 6.0s for DSP to boot before sending macros...",
                "DEBUG SEND MACRO: AG0;RG0;", "DEBUG SEND MACRO: FA;"}));
  // Only once per edge.
  for (int i = 0; i < 50; ++i) h.pass();
  EXPECT_EQ(std::count(h.clock.sleeps.begin(), h.clock.sleeps.end(), milliseconds(6000)), 1);
}

TEST_F(CatManagerTest, EachPowerEdgeRerunsTheMacrosAndAZeroDelayDoesNotSleep) {
  // With the pause field 0 no sleep follows a macro, so the only sleeps are the command's 40 ms
  // pause and the 6 s boot wait.
  ManagerHarness h(ManagerConfig{0, 0, {"PC050;", "", "", "", ""}});
  h.radio.set_muted(true);
  h.send(CatCommand::SetPower{true});  // the command's own mirror update is an edge
  h.pass();
  EXPECT_EQ(h.clock.sleeps, (std::vector<milliseconds>{milliseconds(40), milliseconds(6000)}));
  EXPECT_EQ(count_of(h.written(), "PC050;"), 1u);

  // Power off and then on again makes a new edge, which must run the macros and the 6 s wait a
  // second time.
  h.radio.inject(h.at_ms(h.now_ms() + 1), "PS0;");
  h.pass();
  EXPECT_FALSE(h.manager->mirror().power_on);
  h.radio.inject(h.at_ms(h.now_ms() + 1), "PS1;");
  h.pass();
  EXPECT_EQ(count_of(h.written(), "PC050;"), 2u);
  EXPECT_EQ(std::count(h.clock.sleeps.begin(), h.clock.sleeps.end(), milliseconds(6000)), 2);
}

// ---- scan ---------------------------------------------------------------------------------------

TEST_F(CatManagerTest, ScanStepsWaitSeventyFiveMillisecondsSinceTheLastStep) {
  // A scan step may come only 75 ms after the last one; a read ending at 74 ms must write neither
  // the S-meter poll nor the step.
  for (const auto& [check_at, stepped] : {std::pair{74, false}, std::pair{75, true}}) {
    ManagerHarness h;
    h.radio.set_muted(true);
    h.drain();
    h.send(CatCommand::ScanUp{100});
    h.set_read_to_end_at_ms(check_at);
    const auto published = h.pass();
    const auto writes = h.written();
    // Each step writes one "SM0;" request and one FA text 100 Hz above the start.
    EXPECT_EQ(count_of(writes, "SM0;"), stepped ? 1u : 0u) << check_at;
    EXPECT_EQ(count_of(writes, "FA014074100;"), stepped ? 1u : 0u) << check_at;
    if (stepped) {
      // A fresh S-meter reading is asked for before the step.
      EXPECT_LT(std::find(writes.begin(), writes.end(), "SM0;"), std::find(writes.begin(), writes.end(), "FA014074100;"));
    }
    // The command's publish, plus the step's own.
    EXPECT_EQ(published.size(), stepped ? 2u : 1u) << check_at;
  }
}

TEST_F(CatManagerTest, ScanUpStepsThenStopsAtTheChosenLevel) {
  ManagerHarness h(ManagerConfig{15, 0, {}});
  // 127 is one below the S9 threshold in the table further down, so the scan keeps stepping.
  h.radio.update([](test::RadioModel& m) { m.s_meter = 127; });
  h.send(CatCommand::SetScanLevel{8});
  h.send(CatCommand::ScanUp{100});
  std::vector<std::uint32_t> published_hz;
  while (h.now_ms() < 1000) {
    for (const auto& s : h.pass()) published_hz.push_back(s.vfo_a_hz);
  }
  std::vector<std::pair<long long, std::string>> steps;
  for (const auto& w : h.written_at()) {
    if (w.second.starts_with("FA0")) steps.push_back(w);
  }
  // Each step writes the next 100 Hz up, comes at least 75 ms after the previous one, and its
  // frequency appears in some published state.
  ASSERT_GE(steps.size(), 5u);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].second, fmt::format("FA{:09};", 14074000 + 100 * (i + 1)));
    if (i > 0) {
      EXPECT_GE(steps[i].first - steps[i - 1].first, 75);
    }
    EXPECT_NE(std::find(published_hz.begin(), published_hz.end(), 14074000 + 100 * (i + 1)), published_hz.end());
  }

  take_log();
  // 128 reaches the S9 threshold of scan level 8, so the scan must stop, publish direction 0 and
  // log the stop only once.
  h.radio.update([](test::RadioModel& m) { m.s_meter = 128; });
  bool stopped = false;
  while (!stopped && h.now_ms() < 3000) {
    for (const auto& s : h.pass()) stopped = stopped || s.scan_direction == 0;
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(h.manager->mirror().scan_direction, 0);
  const auto log = take_log_messages();
  EXPECT_EQ(count_of(log, "SCAN: Signal >= S9, stopping scan."), 1u);
}

// Scanning down 100 Hz from 50 Hz clamps at 0 rather than wrapping, and every later step writes 0
// again.
TEST_F(CatManagerTest, ScanDownStopsAtZeroAndKeepsWritingIt) {
  ManagerHarness h;
  h.radio.set_muted(true);
  h.send(CatCommand::SetVfoAFreq{50});
  h.send(CatCommand::ScanDown{100});
  while (h.now_ms() < 400) h.pass();
  EXPECT_GE(count_of(h.written(), "FA000000000;"), 3u);
  EXPECT_EQ(h.manager->mirror().vfo_a_hz, 0u);
}

// With VFO B selected the scan moves B only; 4294967290 + 100 would overflow 32 bits, so the value
// saturates at the maximum, written with ten digits.
TEST_F(CatManagerTest, ScanMovesVfoBWhenSelectedAndSaturatesAtTheTop) {
  ManagerHarness h;
  h.radio.set_muted(true);
  h.send(CatCommand::SelectVfoB{});
  h.send(CatCommand::SetVfoBFreq{4294967290u});
  h.send(CatCommand::ScanUp{100});
  while (h.now_ms() < 300) h.pass();
  EXPECT_GE(count_of(h.written(), "FB4294967295;"), 2u);
  EXPECT_EQ(h.manager->mirror().vfo_a_hz, 14074000u);
}

TEST_F(CatManagerTest, EachScanLevelStopsAtItsThreshold) {
  // Level index 0 to 8 selects the S1 to S9 threshold; one unit below it keeps scanning, the
  // threshold itself stops the scan and logs the level.
  constexpr std::array<int, 9> THRESHOLDS{14, 28, 42, 57, 71, 85, 99, 114, 128};  // S1..S9
  for (int level = 0; level < 9; ++level) {
    ManagerHarness h;
    h.radio.set_muted(true);
    h.send(CatCommand::SetScanLevel{static_cast<std::uint8_t>(level)});
    h.send(CatCommand::ScanUp{100});
    h.radio.inject(h.at_ms(1), fmt::format("SM0{:03};", THRESHOLDS[level] - 1));
    h.pass();
    EXPECT_EQ(h.manager->mirror().scan_direction, 1) << level;
    take_log();
    h.radio.inject(h.at_ms(h.now_ms() + 1), fmt::format("SM0{:03};", THRESHOLDS[level]));
    const auto published = h.pass();
    EXPECT_EQ(h.manager->mirror().scan_direction, 0) << level;
    ASSERT_FALSE(published.empty()) << level;
    EXPECT_EQ(published.back().scan_direction, 0) << level;
    EXPECT_EQ(take_log(), (std::vector<test::LogRecord>{
                              {"INFO", fmt::format("SCAN: Signal >= S{}, stopping scan.", level + 1)}}))
        << level;
  }
}

TEST_F(CatManagerTest, ScanLevelAboveS9UsesTheS9Threshold) {
  ManagerHarness h;
  h.radio.set_muted(true);
  // A level past the table uses the last threshold, 128, and the log still names S9.
  h.send(CatCommand::SetScanLevel{200});
  h.send(CatCommand::ScanUp{100});
  h.radio.inject(h.at_ms(1), "SM0127;");
  h.pass();
  EXPECT_EQ(h.manager->mirror().scan_direction, 1);
  take_log();
  h.radio.inject(h.at_ms(h.now_ms() + 1), "SM0128;");
  h.pass();
  EXPECT_EQ(h.manager->mirror().scan_direction, 0);
  EXPECT_EQ(take_log_messages(), std::vector<std::string>{"SCAN: Signal >= S9, stopping scan."});
}

// ---- channels and failures ----------------------------------------------------------------------

TEST_F(CatManagerTest, AFullOrClosedStateChannelDropsStatesAndPollingGoesOn) {
  // The second harness argument is the state channel's capacity, 2, so only two of the states from
  // 20 undrained passes are kept and the rest are dropped.
  ManagerHarness h(ManagerConfig{15, 0, {}}, 2);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(h.manager->pass());  // nobody drains
  EXPECT_EQ(h.drain().size(), 2u);
  h.states.disconnect();
  // With the receiver disconnected and every sender gone, passes must still return true and keep
  // polling.
  h.commands = Sender<CatCommand>();  // every sender gone as well
  const std::size_t before = h.port.writes.size();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(h.manager->pass());
  EXPECT_GT(h.port.writes.size(), before);
}

// The state channel holds two states, kept full by the meter answers, so the final error state has
// to wait for room rather than be dropped.
TEST_F(CatManagerTest, AReadErrorIsLoggedPublishedClosesThePortAndDropsTheCommandChannel) {
  ManagerHarness h(ManagerConfig{15, 0, {}}, 2);
  h.pass();
  h.pass();
  // Fill the state channel: the final state must wait for room rather than be lost.
  h.radio.inject(h.at_ms(h.now_ms() + 1), "SM0001;");
  EXPECT_TRUE(h.manager->pass());
  h.radio.inject(h.at_ms(h.now_ms() + 1), "SM0002;");
  EXPECT_TRUE(h.manager->pass());
  take_log();
  h.port.read_error = "Input/output error";
  bool result = true;
  // The failing pass blocks until the channel has room, so it runs on its own thread while this
  // thread receives.
  std::thread failing([&] { result = h.manager->pass(); });
  std::vector<RadioState> states;
  while (states.size() < 3) {
    if (auto s = h.states.try_recv()) states.push_back(std::move(*s));
    std::this_thread::yield();
  }
  failing.join();
  // The failed pass returns false, and its last state shows the link error with the last meter
  // value it read, 2.
  EXPECT_FALSE(result);
  EXPECT_TRUE(states.back().link_error);
  EXPECT_EQ(states.back().s_meter_raw, 2);
  EXPECT_TRUE(h.port.closed);
  const auto log = take_log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], (test::LogRecord{"ERROR", "CAT read error: Input/output error"}));
  // Closing on a read error drops the command receiver, so a send fails at once instead of
  // blocking.
  EXPECT_FALSE(h.commands.send(CatCommand::StartTune{}));  // no hang: the receiving end is gone
  EXPECT_FALSE(h.manager->pass());
}

TEST_F(CatManagerTest, AnOpenFailureIsLoggedAndPublishedAsOneFailedDefaultState) {
  take_log();
  auto [tx, rx] = make_channel<RadioState>(2);
  // When the opener returns no port, open_or_report returns null, logs the error text once and
  // publishes exactly one default state with link_error set.
  const auto port = manager::open_or_report([] { return OpenResult{nullptr, "/dev/ttyUSB9: No such file"}; }, tx);
  EXPECT_EQ(port, nullptr);
  RadioState expected;
  expected.link_error = true;
  EXPECT_EQ(rx.try_recv(), expected);
  EXPECT_EQ(rx.try_recv(), std::nullopt);
  EXPECT_EQ(take_log(), (std::vector<test::LogRecord>{{"ERROR", "Failed to open CAT port: /dev/ttyUSB9: No such file"}}));
}

}  // namespace
}  // namespace rigpanel::cat
