/*
 * Runs the CAT manager on a thread the object owns, while the test holds the command sender and
 * the state receiver. The constructor starts the thread at once. The wait helpers poll every
 * millisecond, moving each published state into states_. The destructor calls the stopper if the
 * thread is still running, then keeps draining until the thread ends, and only then joins it.
 */
#include "support/cat/cat_thread_run.h"

namespace rigpanel::cat::test {

using std::chrono::milliseconds;

CatThreadRun::CatThreadRun(std::string port, std::uint64_t poll_ms, std::uint64_t init_delay_ms,
                           manager::InitMacros macros, std::uint32_t baud) {
  // The capacities the program itself uses.
  auto [state_tx, state_rx] = make_channel<RadioState>(2);
  auto [command_tx, command_rx] = make_channel<CatCommand>(20);
  state_rx_ = std::move(state_rx);
  commands_ = std::move(command_tx);
  thread_ = std::thread([this, port = std::move(port), baud, poll_ms, init_delay_ms, macros = std::move(macros),
                         state_tx = std::move(state_tx), command_rx = std::move(command_rx)]() mutable {
    manager::run_cat_manager(std::move(port), baud, poll_ms, init_delay_ms, std::move(macros), std::move(state_tx),
                             std::move(command_rx));
    // Set only after run_cat_manager has returned; the test thread reads this atomic to know the
    // manager is done.
    finished_ = true;
  });
}

CatThreadRun::~CatThreadRun() {
  // With no stopper, or one that does not end the manager, the loop below keeps waiting for the
  // manager to end by itself.
  if (!finished_ && stop_) stop_();
  while (!finished_) {
    drain();
    std::this_thread::sleep_for(milliseconds(1));
  }
  thread_.join();
}

void CatThreadRun::drain() {
  while (auto state = state_rx_.try_recv()) states_.push_back(std::move(*state));
}

bool CatThreadRun::wait_finished(milliseconds timeout) {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  while (!finished_ && std::chrono::steady_clock::now() < give_up) {
    drain();
    std::this_thread::sleep_for(milliseconds(1));
  }
  // One more drain after the loop picks up states published just before finished_ turned true.
  drain();
  return finished_;
}

bool CatThreadRun::drain_until(const std::function<bool()>& done, milliseconds timeout) {
  const auto give_up = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Drained once more after `done` held: what it saw may follow a state published since the last drain.
    const bool was_done = done();
    drain();
    if (was_done) return true;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(milliseconds(1));
  }
}

std::optional<RadioState> CatThreadRun::wait_for_state(const std::function<bool(const RadioState&)>& wanted,
                                                       milliseconds timeout) {
  // `seen` persists across calls of the lambda, so each state is tested once: if the first call
  // checks states 0 to 2, the next starts at 3. `found` keeps the first match.
  std::size_t seen = 0;
  std::optional<RadioState> found;
  drain_until(
      [&] {
        for (; !found && seen < states_.size(); ++seen) {
          if (wanted(states_[seen])) found = states_[seen];
        }
        return found.has_value();
      },
      timeout);
  return found;
}

}  // namespace rigpanel::cat::test
