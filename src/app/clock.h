#pragma once
// The one source of time of the CAT thread, the scope reader and the window's frame pacing: every
// "now" and every pause goes through a Clock, so the production loops run unchanged against a manual
// clock in tests.
#include <chrono>
#include <thread>

namespace rigpanel {

class Clock {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  using duration = std::chrono::steady_clock::duration;

  virtual ~Clock() = default;
  virtual time_point now() = 0;
  virtual void sleep_for(std::chrono::milliseconds period) = 0;
};

// The monotonic clock and a real sleep.
class SteadyClock final : public Clock {
 public:
  time_point now() override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::milliseconds period) override { std::this_thread::sleep_for(period); }
};

// Whole milliseconds from `since` to `until`, cut toward zero ("1500.9 ms" counts as 1500).
inline long long whole_ms(Clock::time_point since, Clock::time_point until) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(until - since).count();
}

}  // namespace rigpanel
