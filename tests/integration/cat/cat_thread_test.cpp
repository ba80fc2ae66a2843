// run_cat_manager with the real clock and the real termios port on a pseudo-terminal, the fake
// radio at the master. Timing is checked by lower bounds only.
#include "cat/manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "cat/poll_list.h"

#include "support/cat/cat_thread_run.h"
#include "support/cat/fake_radio.h"
#include "support/cat/log_capture.h"
#include "support/cat/pty_radio.h"

namespace rigpanel::cat {
namespace {

using std::chrono::milliseconds;
using test::CatThreadRun;
using test::FakeRadio;
using test::PtyRadio;

constexpr milliseconds PATIENCE{10000};

class CatThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { test::take_log(); }
};

bool logged(const std::vector<test::LogRecord>& log, const test::LogRecord& wanted) {
  return std::find(log.begin(), log.end(), wanted) != log.end();
}

// Where the radio received `text` at or after command number `from`.
std::optional<std::size_t> received_at(const FakeRadio& radio, std::string_view text, std::size_t from) {
  const std::vector<std::string> texts = radio.command_texts();
  for (std::size_t i = from; i < texts.size(); ++i) {
    if (texts[i] == text) return i;
  }
  return std::nullopt;
}

bool is_poll(std::string_view text) {
  const auto& polls = manager::POLL_COMMANDS;
  return std::find(polls.begin(), polls.end(), text) != polls.end();
}

// True once the radio has received `text` (from command number `from` on) and after it some poll,
// or each poll of `polls` when they are named. A poll after a command means that the pass that wrote
// the command has published its state.
bool polled_after(const FakeRadio& radio, std::string_view text, std::size_t from,
                  std::initializer_list<std::string_view> polls = {}) {
  const auto command = received_at(radio, text, from);
  if (!command) return false;
  if (polls.size() == 0) {
    const std::vector<std::string> texts = radio.command_texts();
    return std::any_of(texts.begin() + static_cast<std::ptrdiff_t>(*command) + 1, texts.end(), is_poll);
  }
  return std::all_of(polls.begin(), polls.end(),
                     [&](std::string_view poll) { return received_at(radio, poll, *command + 1).has_value(); });
}

RadioState failed_default() {
  RadioState s;
  s.link_error = true;
  return s;
}

TEST_F(CatThreadTest, OpenFailuresEndTheThreadWithOneFailedState) {
  FakeRadio radio;
  PtyRadio pty(radio);
  test::ForeignLock holder(pty.slave_path());
  ASSERT_TRUE(holder.holding());
  struct Case {
    std::string port;
    std::string error;
  };
  for (const Case& c : {Case{"/dev/rigpanel-missing", "/dev/rigpanel-missing: No such file or directory"},
                        Case{pty.slave_path(), "Unable to acquire exclusive lock on serial port"},
                        Case{pty.slave_path() + std::string(1, '\0'), "Invalid serial port path (it holds a NUL byte)"}}) {
    CatThreadRun run(c.port, 15, 0, {});
    ASSERT_TRUE(run.wait_finished(PATIENCE));
    EXPECT_EQ(run.states(), std::vector<RadioState>{failed_default()});
    EXPECT_TRUE(logged(test::take_log(), {"ERROR", "Failed to open CAT port: " + c.error}));
    // The receiving end went with the thread: a waiting sender is not left hanging.
    EXPECT_FALSE(run.commands().send(CatCommand::StartTune{}));
  }
  EXPECT_TRUE(radio.chunks().empty());
}

TEST_F(CatThreadTest, StartCatThreadReturnsAtOnceAndTheThreadReportsItsOpenFailure) {
  auto [state_tx, state_rx] = make_channel<RadioState>(2);
  auto [command_tx, command_rx] = make_channel<CatCommand>(20);
  manager::start_cat_thread("/dev/rigpanel-missing", 38400, 15, 0, {}, std::move(state_tx), std::move(command_rx));
  std::optional<RadioState> state;
  const auto give_up = std::chrono::steady_clock::now() + PATIENCE;
  while (!state && std::chrono::steady_clock::now() < give_up) {
    state = state_rx.try_recv();
    std::this_thread::sleep_for(milliseconds(1));
  }
  EXPECT_EQ(state, failed_default());
  // Once the detached thread is gone, its receiving end is too.
  while (!command_tx.is_disconnected() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(milliseconds(1));
  }
  EXPECT_FALSE(command_tx.send(CatCommand::StartTune{}));
}

TEST_F(CatThreadTest, ACommandReachesTheRadioAsItsExactBytes) {
  FakeRadio radio;
  radio.set_answer_ps(false);
  PtyRadio pty(radio);
  CatThreadRun run(pty.slave_path(), 15, 0, {});
  run.set_stopper([&] { pty.hangup(); });
  ASSERT_TRUE(run.wait_for_state([](const RadioState&) { return true; }, PATIENCE));
  ASSERT_FALSE(run.commands().try_send(CatCommand::SetVfoAFreq{7000000}));
  ASSERT_TRUE(radio.wait_for_command("FA007000000;", PATIENCE));
  EXPECT_TRUE(run.wait_for_state([](const RadioState& s) { return s.vfo_a_hz == 7000000; }, PATIENCE));
  EXPECT_EQ(radio.model().vfo_a_hz, 7000000u);

  std::string wire;
  for (const auto& chunk : radio.chunks()) wire += chunk.text;
  EXPECT_NE(wire.find("FA007000000;"), std::string::npos);
  EXPECT_EQ(wire.find_first_of("\r\n"), std::string::npos);
  pty.hangup();
  EXPECT_TRUE(run.wait_finished(PATIENCE));
}

TEST_F(CatThreadTest, ARadioAlreadyOnGetsTheMacrosSixSecondsAfterItsFirstPowerAnswer) {
  FakeRadio radio;
  PtyRadio pty(radio);
  CatThreadRun run(pty.slave_path(), 15, 100, {"  AG0;RG0; ", "", "SH0;", "", ""});
  run.set_stopper([&] { pty.hangup(); });
  ASSERT_TRUE(radio.wait_for_command("PS;", PATIENCE));
  ASSERT_TRUE(radio.wait_for_command("SH0;", milliseconds(20000)));

  const auto commands = radio.commands();
  const auto at = [&](std::string_view text) {
    return std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.text == text; });
  };
  const auto ps = at("PS;");
  const auto ag = std::find_if(ps, commands.end(), [](const auto& c) { return c.text == "AG0;"; });
  ASSERT_NE(ag, commands.end());
  // Arrival times carry the harness's few milliseconds of jitter.
  EXPECT_GE(ag->at - ps->at, std::chrono::milliseconds(5990));
  ASSERT_NE(ag + 1, commands.end());
  EXPECT_EQ((ag + 1)->text, "RG0;");
  const auto sh = std::find_if(ag, commands.end(), [](const auto& c) { return c.text == "SH0;"; });
  ASSERT_NE(sh, commands.end());
  // The pause after the first macro, bounded from the power answer the thread read before its wait:
  // a late arrival stamp at the radio can then only lengthen the measured gap, never shorten it.
  EXPECT_GE(sh->at - ps->at, std::chrono::milliseconds(6100));

  auto on = run.wait_for_state([](const RadioState& s) { return s.power_on; }, PATIENCE);
  ASSERT_TRUE(on);
  const auto log = test::take_log();
  EXPECT_TRUE(logged(log, {"INFO", "DEBUG SEND MACRO: AG0;RG0;"}));
  EXPECT_TRUE(logged(log, {"INFO", "DEBUG SEND MACRO: SH0;"}));
  pty.hangup();
  EXPECT_TRUE(run.wait_finished(PATIENCE));
}

TEST_F(CatThreadTest, AHangUpEndsTheThreadWithTheFailureStateAndFreesThePort) {
  FakeRadio radio;
  radio.set_answer_ps(false);
  PtyRadio pty(radio);
  CatThreadRun run(pty.slave_path(), 15, 0, {});
  run.set_stopper([&] { pty.hangup(); });
  ASSERT_TRUE(radio.wait_for_command("FA;", PATIENCE));
  ASSERT_TRUE(run.wait_for_state([](const RadioState& s) { return s.vfo_b_hz == 7074000; }, PATIENCE));
  pty.hangup();
  ASSERT_TRUE(run.wait_finished(PATIENCE));
  ASSERT_FALSE(run.states().empty());
  EXPECT_TRUE(run.states().back().link_error);
  EXPECT_EQ(run.states().back().vfo_b_hz, 7074000u);  // the mirror, not a fresh default
  EXPECT_TRUE(logged(test::take_log(), {"ERROR", "CAT read error: Device disconnected"}));
  EXPECT_TRUE(pty.lock_is_free());
}

// The operator tunes notch after notch from what the panel last showed, as the dial does. The pass
// that takes a notch reads the answer to the poll written before it, an "FA;" now and then.
TEST_F(CatThreadTest, TuningStepsAreNotUndoneByAnswersToPollsWrittenBeforeThem) {
  constexpr std::uint32_t START = 7000000;
  constexpr std::uint32_t STEP = 1000;
  constexpr std::uint32_t NOTCHES = 60;
  FakeRadio radio;
  radio.set_answer_ps(false);
  radio.update([](test::RadioModel& m) { m.vfo_a_hz = START; });
  PtyRadio pty(radio);
  CatThreadRun run(pty.slave_path(), 15, 0, {});
  run.set_stopper([&] { pty.hangup(); });
  ASSERT_TRUE(run.wait_for_state([](const RadioState& s) { return s.vfo_a_hz == START; }, PATIENCE));
  const std::size_t first_read = run.states().size() - 1;

  for (std::uint32_t notch = 1; notch <= NOTCHES; ++notch) {
    const std::uint32_t to = run.states().back().vfo_a_hz + STEP;
    const std::size_t before = radio.command_texts().size();
    ASSERT_FALSE(run.commands().try_send(CatCommand::SetVfoAFreq{to}));
    const std::string text = fmt::format("FA{:09};", to);
    ASSERT_TRUE(run.drain_until([&] { return polled_after(radio, text, before); }, PATIENCE)) << text;
    EXPECT_EQ(run.states().back().vfo_a_hz, to) << "notch " << notch;
  }

  std::vector<std::string> tuned;
  for (const std::string& text : radio.command_texts()) {
    if (text.starts_with("FA") && text != "FA;") tuned.push_back(text);
  }
  std::vector<std::string> wanted;
  for (std::uint32_t notch = 1; notch <= NOTCHES; ++notch) wanted.push_back(fmt::format("FA{:09};", START + notch * STEP));
  EXPECT_EQ(tuned, wanted);
  const auto& states = run.states();
  EXPECT_TRUE(std::is_sorted(states.begin() + static_cast<std::ptrdiff_t>(first_read), states.end(),
                             [](const RadioState& a, const RadioState& b) { return a.vfo_a_hz < b.vfo_a_hz; }))
      << "a published state went back to an older frequency";
  pty.hangup();
  EXPECT_TRUE(run.wait_finished(PATIENCE));
}

// "SV;" exchanges the two VFOs' frequencies and modes and keeps the selection, so every state the
// thread publishes pairs each frequency with the mode the radio gives it.
TEST_F(CatThreadTest, ASwapShowsEachFrequencyWithItsOwnMode) {
  FakeRadio radio;  // VFO A 14074000 USB, VFO B 7074000 LSB, VFO A selected
  radio.set_answer_ps(false);
  PtyRadio pty(radio);
  CatThreadRun run(pty.slave_path(), 15, 0, {});
  run.set_stopper([&] { pty.hangup(); });
  const auto radios_pairing = [](const RadioState& s) {
    const auto own = [](std::uint32_t hz, const std::string& mode) {
      return (hz == 14074000 && mode == "USB") || (hz == 7074000 && mode == "LSB");
    };
    return own(s.vfo_a_hz, s.vfo_a_mode) && own(s.vfo_b_hz, s.vfo_b_mode) && s.vfo_a_hz != s.vfo_b_hz &&
           s.vfo_b_selected == 0;
  };
  ASSERT_TRUE(run.wait_for_state(radios_pairing, PATIENCE));
  const std::size_t first_read = static_cast<std::size_t>(
      std::find_if(run.states().begin(), run.states().end(), radios_pairing) - run.states().begin());

  // A few swaps, so they fall at different points of the poll round; each is confirmed by the polls.
  for (int swap = 1; swap <= 3; ++swap) {
    const std::size_t before = radio.command_texts().size();
    ASSERT_FALSE(run.commands().try_send(CatCommand::SwapVfos{}));
    ASSERT_TRUE(run.drain_until([&] { return polled_after(radio, "SV;", before, {"FA;", "FB;", "MD0;", "MD1;", "VS;"}); },
                                PATIENCE));
    const std::uint32_t a_hz = swap % 2 == 1 ? 7074000 : 14074000;
    EXPECT_EQ(radio.model().vfo_a_hz, a_hz);
    ASSERT_TRUE(run.wait_for_state([&](const RadioState& s) { return s.vfo_a_hz == a_hz; }, PATIENCE));
  }
  const auto& states = run.states();
  for (std::size_t i = first_read; i < states.size(); ++i) {
    EXPECT_TRUE(radios_pairing(states[i])) << "state " << i << ": A " << states[i].vfo_a_hz << " "
                                           << states[i].vfo_a_mode << ", B " << states[i].vfo_b_hz << " "
                                           << states[i].vfo_b_mode << ", B selected "
                                           << int(states[i].vfo_b_selected);
  }
  pty.hangup();
  EXPECT_TRUE(run.wait_finished(PATIENCE));
}

}  // namespace
}  // namespace rigpanel::cat
