#include "ui/shell/repaint_pacer.h"

#include <algorithm>

namespace rigpanel::ui {

void RepaintPacer::frame_drawn(std::chrono::milliseconds requested, bool input) {
  if (input) frames_after_input_ = FRAMES_AFTER_INPUT;
  if (frames_after_input_ > 0) {
    --frames_after_input_;
    requested = std::min(requested, INPUT_FRAME_INTERVAL);
  }
  // From the frame's start, so drawing and swapping do not stretch the interval; a frame that took
  // longer than the delay is followed at once.
  due_ = started_ + requested;
}

}  // namespace rigpanel::ui
