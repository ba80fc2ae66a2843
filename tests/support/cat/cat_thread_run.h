#pragma once
// run_cat_manager on a thread the test owns (production detaches it; a test must be able to join),
// with the test holding the other ends of both channels.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/channel.h"
#include "cat/manager.h"

namespace rigpanel::cat::test {

class CatThreadRun {
 public:
  CatThreadRun(std::string port, std::uint64_t poll_ms, std::uint64_t init_delay_ms, manager::InitMacros macros,
               std::uint32_t baud = 38400);
  // Keeps draining states until the thread has ended, so its final blocking publish cannot hang.
  ~CatThreadRun();
  CatThreadRun(const CatThreadRun&) = delete;
  CatThreadRun& operator=(const CatThreadRun&) = delete;

  Sender<CatCommand>& commands() { return commands_; }
  // Called at destruction while the thread still runs (a test that stopped early), e.g. a hang-up.
  void set_stopper(std::function<void()> stop) { stop_ = std::move(stop); }

  // Drains states (into states()) until the thread ends; false if it is still running at the timeout.
  bool wait_finished(std::chrono::milliseconds timeout);
  // Drains states until one satisfies `wanted`; returns it, or nothing at the timeout.
  std::optional<RadioState> wait_for_state(const std::function<bool(const RadioState&)>& wanted,
                                           std::chrono::milliseconds timeout);
  // Drains states until `done` holds, then once more, so that every state published before it held is
  // there; false if it still does not hold at the timeout.
  bool drain_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  const std::vector<RadioState>& states() const { return states_; }

 private:
  void drain();

  Sender<CatCommand> commands_;
  Receiver<RadioState> state_rx_;
  std::vector<RadioState> states_;
  std::function<void()> stop_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace rigpanel::cat::test
