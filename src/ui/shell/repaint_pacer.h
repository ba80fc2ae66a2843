#pragma once
// When the window shell draws its next frame. For a few frames after input the interval is short,
// so hover and release states settle (ImGui decides hover from the previous frame's windows).
#include <chrono>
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
