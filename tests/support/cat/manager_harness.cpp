/*
 * Builds a CatManager over a FakePort on the harness's manual clock and keeps the test-side ends
 * of both channels. It reports times as milliseconds since construction by subtracting the start's
 * distance from ManualClock::ORIGIN.
 */
#include "support/cat/manager_harness.h"

#include <gtest/gtest.h>

namespace rigpanel::cat::test {

ManagerHarness::ManagerHarness(manager::ManagerConfig config, std::size_t state_capacity) {
  // Muting the PS answer here means a test that wants a power-on edge must turn it back on before
  // its first pass.
  radio.set_answer_ps(false);  // no power-on edge unless a test asks for one
  auto [state_tx, state_rx] = make_channel<RadioState>(state_capacity);
  auto [command_tx, command_rx] = make_channel<CatCommand>(20);
  states = std::move(state_rx);
  commands = std::move(command_tx);
  // The start is read before the manager exists, so the manager's first instant is 0 ms in now_ms
  // and written_at.
  start = clock.now();
  manager = std::make_unique<manager::CatManager>(std::move(config), std::make_unique<FakePort>(clock, radio, port),
                                                  clock, std::move(state_tx), std::move(command_rx));
}

std::vector<RadioState> ManagerHarness::pass() {
  // A failing pass marks the test failed but does not stop it; the states published so far are
  // still drained and returned.
  EXPECT_TRUE(manager->pass());
  return drain();
}

std::vector<RadioState> ManagerHarness::drain() {
  std::vector<RadioState> out;
  while (auto state = states.try_recv()) out.push_back(std::move(*state));
  return out;
}

namespace {
long long since_origin_ms(Clock::time_point at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at - rigpanel::test::ManualClock::ORIGIN).count();
}
}  // namespace

// Example: with start 1000 ms after ORIGIN and clock.ms() at 1250, this returns 250.
long long ManagerHarness::now_ms() const { return clock.ms() - since_origin_ms(start); }

std::vector<std::string> ManagerHarness::written(std::size_t from) const {
  std::vector<std::string> texts;
  for (std::size_t i = from; i < port.writes.size(); ++i) texts.push_back(port.writes[i].second);
  return texts;
}

std::vector<std::pair<long long, std::string>> ManagerHarness::written_at(std::size_t from) const {
  const long long offset = since_origin_ms(start);
  std::vector<std::pair<long long, std::string>> out;
  for (std::size_t i = from; i < port.writes.size(); ++i) {
    out.emplace_back(port.writes[i].first - offset, port.writes[i].second);
  }
  return out;
}

}  // namespace rigpanel::cat::test
