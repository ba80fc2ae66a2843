#pragma once
// When the window shell draws its next frame. For a few frames after input the interval is short,
// so hover and release states settle (ImGui decides hover from the previous frame's windows).
#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>

#include "app/clock.h"

namespace rigpanel::ui {

class RepaintPacer {
 public:
  using time_point = Clock::time_point;
  static constexpr int FRAMES_AFTER_INPUT = 3;
  static constexpr std::chrono::milliseconds INPUT_FRAME_INTERVAL{16};

  // The first frame is due at once.
  explicit RepaintPacer(Clock& clock) : clock_(clock), due_(clock.now()), started_(due_) {}

  // Whether to draw a frame now: on input, or once the due time has come.
  [[nodiscard]] bool frame_due(bool input) const { return input || clock_.now() >= due_; }
  // Called before the frame's update runs.
  void frame_starting() { started_ = clock_.now(); }
  // The frame asked for a repaint within `requested`; `input` tells whether input started it.
  void frame_drawn(std::chrono::milliseconds requested, bool input);

  [[nodiscard]] time_point due() const { return due_; }

 private:
  Clock& clock_;
  time_point due_;
  time_point started_;
  int frames_after_input_ = 0;
};

// The window's wait between frames, for run_frame_loop: sleeps until an event comes or `due` passes,
// then takes every pending event, and says whether any came (nothing once the window is closing).
// `Events` is the window's event queue: `wait(timeout_ms)` handles the one event that came within the
// timeout, `poll()` one already pending (each true when there was one), `closing()` tells.
template <class Events>
class EventWait {
 public:
  EventWait(Clock& clock, Events& events) : clock_(clock), events_(events) {}

  std::optional<bool> operator()(Clock::time_point due) {
    bool any = false;
    const Clock::time_point now = clock_.now();
    if (now < due) {
      const long long wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
      any = events_.wait(static_cast<int>(std::clamp<long long>(wait, 1, INT_MAX)));
    }
    while (events_.poll()) any = true;
    if (events_.closing()) return std::nullopt;
    return any;
  }

 private:
  Clock& clock_;
  Events& events_;
};

// The window's frame loop. `wait(due)` sleeps until input comes or `due` passes and says whether
// input came, or nothing once the window is closing; `draw()` runs one frame's update, draws it and
// returns the repaint delay the frame asked for.
template <class Wait, class Draw>
void run_frame_loop(RepaintPacer& pacer, Wait&& wait, Draw&& draw) {
  while (true) {
    const std::optional<bool> input = wait(pacer.due());
    if (!input) return;
    if (!pacer.frame_due(*input)) continue;  // woken early by nothing we care about
    pacer.frame_starting();
    pacer.frame_drawn(draw(), *input);
  }
}

}  // namespace rigpanel::ui
