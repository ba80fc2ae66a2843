#pragma once
// When the window shell draws its next frame. For a few frames after input the interval is short,
// so hover and release states settle (ImGui decides hover from the previous frame's windows).
#include <chrono>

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

}  // namespace rigpanel::ui
