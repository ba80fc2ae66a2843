#pragma once
// A Clock whose time moves only when a test (or a sleep) moves it; every sleep is recorded.
#include <chrono>
#include <vector>

#include "app/clock.h"

namespace rigpanel::test {

class ManualClock final : public Clock {
 public:
  // An arbitrary origin well away from the epoch, so instants before the start stay representable.
  static constexpr time_point ORIGIN = time_point{} + std::chrono::hours(1000);

  time_point now() override { return now_; }
  void sleep_for(std::chrono::milliseconds period) override {
    sleeps.push_back(period);
    now_ += period;
  }

  void advance(duration by) { now_ += by; }
  void advance_to(time_point at) {
    if (at > now_) now_ = at;
  }
  // Time since ORIGIN in whole milliseconds.
  long long ms() const { return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - ORIGIN).count(); }

  std::vector<std::chrono::milliseconds> sleeps;

 private:
  time_point now_ = ORIGIN;
};

}  // namespace rigpanel::test
