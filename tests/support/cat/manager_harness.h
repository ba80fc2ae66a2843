#pragma once
// A CatManager on the manual clock with the fake radio behind a FakePort; the test holds the other
// ends of both channels and can count what each pass published and wrote.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/channel.h"
#include "cat/manager.h"
#include "support/app/manual_clock.h"
#include "support/cat/fake_port.h"
#include "support/cat/fake_radio.h"

namespace rigpanel::cat::test {

class ManagerHarness {
 public:
  // No pass sleep, no macro delay: every instant in a test is then one the test chose.
  static manager::ManagerConfig quiet_config() { return {0, 0, {}}; }

  explicit ManagerHarness(manager::ManagerConfig config = quiet_config(), std::size_t state_capacity = 16);
  ManagerHarness(const ManagerHarness&) = delete;
  ManagerHarness& operator=(const ManagerHarness&) = delete;

  // Runs one pass and returns the states it published.
  std::vector<RadioState> pass();
  std::vector<RadioState> drain();
  void send(CatCommand command) { (void)commands.try_send(std::move(command)); }

  // Milliseconds since the manager started.
  long long now_ms() const;
  void advance_to_ms(long long ms) { clock.advance_to(start + std::chrono::milliseconds(ms)); }
  // Ensures the next pass's read times out exactly at `ms` (nothing may be due before then).
  void set_read_to_end_at_ms(long long ms) { advance_to_ms(ms - 20); }
  FakeRadio::TimePoint at_ms(long long ms) const { return start + std::chrono::milliseconds(ms); }

  // The texts written from write number `from` on.
  std::vector<std::string> written(std::size_t from = 0) const;
  // (ms since start, text) of every write from number `from` on.
  std::vector<std::pair<long long, std::string>> written_at(std::size_t from = 0) const;

  rigpanel::test::ManualClock clock;
  FakeRadio radio;
  PortControl port;
  Sender<CatCommand> commands;
  Receiver<RadioState> states;
  Clock::time_point start;
  std::unique_ptr<manager::CatManager> manager;
};

}  // namespace rigpanel::cat::test
