// run_cat_manager with the real clock and the real termios port on a pseudo-terminal, the fake
// radio at the master. Timing is checked by lower bounds only.
#include "cat/manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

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

}  // namespace
}  // namespace rigpanel::cat
