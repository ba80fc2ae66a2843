/*
 * Advances the primary-button phase machine one frame. A touch press enters Holding, a mouse press
 * goes straight to Plain. Gestures start empty each call, so long_touch appears only in the frame
 * that leaves Holding for Consumed, and press_consumed lasts through the release frame.
 */
#include "ui/widgets/input.h"

namespace rigpanel::ui {

const FrameInput& GestureTracker::step(const InputSnapshot& snapshot) {
  PointerGestures gestures;
  const bool down = snapshot.held(PointerButton::Primary);
  switch (phase_) {
    case Phase::Idle:
      if (down) {
        phase_ = snapshot.from_touch ? Phase::Holding : Phase::Plain;
        press_ms_ = snapshot.time_ms;
        press_x_ = snapshot.pointer_x;
        press_y_ = snapshot.pointer_y;
      }
      break;
    case Phase::Holding: {
      if (!down) {
        phase_ = Phase::Idle;
        break;
      }
      const float dx = snapshot.pointer_x - press_x_;
      const float dy = snapshot.pointer_y - press_y_;
      // Squared distances avoid a root: dx 4 and dy 5 give 41, beyond 36, so the touch becomes
      // Plain.
      if (dx * dx + dy * dy > LONG_TOUCH_SLOP * LONG_TOUCH_SLOP) {
        phase_ = Phase::Plain;
      } else if (snapshot.time_ms - press_ms_ >= LONG_TOUCH_MS) {
        phase_ = Phase::Consumed;
        gestures.long_touch = true;
        gestures.press_consumed = true;
      }
      break;
    }
    case Phase::Plain:
      if (!down) phase_ = Phase::Idle;
      break;
    case Phase::Consumed:
      gestures.press_consumed = true;
      if (!down) phase_ = Phase::Idle;
      break;
  }
  frame_.snapshot = snapshot;
  frame_.gestures = gestures;
  return frame_;
}

}  // namespace rigpanel::ui
