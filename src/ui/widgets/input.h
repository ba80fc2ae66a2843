#pragma once
// The pointer as the panel sees it in one frame, and the gesture recogniser that runs on it.
// No ImGui here: the shell fills an InputSnapshot from SDL events, a test writes one by hand.
//
// Per frame the shell does, before ImGui::NewFrame():
//   InputSnapshot snap = ...;                       // pointer, buttons, raw wheel, touch flag, time
//   const FrameInput& input = tracker.step(snap);   // tracker: one GestureTracker for the window's life
// and hands `input` to the panels (widgets take it as a parameter).
#include <array>
#include <cstddef>
#include <cstdint>

namespace rigpanel::ui {

enum class PointerButton : std::uint8_t { Primary = 0, Secondary = 1, Middle = 2 };

struct InputSnapshot {
  // Pointer position in points, the space of ImGui's io.MousePos; meaningless while !pointer_inside.
  float pointer_x = 0.0f;
  float pointer_y = 0.0f;
  bool pointer_inside = false;
  // Held in this frame. A press released before the frame is read still counts as held for one frame,
  // as the ImGui SDL backend latches it, or the press would be lost.
  std::array<bool, 3> buttons{};
  // Raw vertical wheel delta of this frame: the sum of SDL_MOUSEWHEEL preciseY (flipped wheels
  // corrected), positive when turned up/away. ImGui's own io.MouseWheel clamps each event to +-1.
  float wheel_y = 0.0f;
  // The pointer's latest button event came from a touch screen (SDL event `which` == SDL_TOUCH_MOUSEID).
  bool from_touch = false;
  // Monotonic time of the frame in milliseconds.
  std::int64_t time_ms = 0;

  [[nodiscard]] bool held(PointerButton b) const { return buttons[static_cast<std::size_t>(b)]; }
};

// A touch held this long without moving is a long touch; a finger that moves further is a drag.
inline constexpr std::int64_t LONG_TOUCH_MS = 500;
inline constexpr float LONG_TOUCH_SLOP = 6.0f;  // points, ImGui's drag threshold

struct PointerGestures {
  bool long_touch = false;      // fires once, in the frame the touch has been held LONG_TOUCH_MS
  bool press_consumed = false;  // the primary press held now (or released now) was a long touch:
                                // from the long_touch frame through its release frame; its release is no click
};

struct FrameInput {
  InputSnapshot snapshot;
  PointerGestures gestures;
};

// Long touch on the primary button, one press at a time (there is one pointer).
//
// | frame's snapshot                                   | state before | gestures               | state after |
// |----------------------------------------------------|--------------|------------------------|-------------|
// | primary goes down, from_touch                      | Idle         | -                      | Holding     |
// | primary goes down, mouse                           | Idle         | -                      | Plain       |
// | held, moved > LONG_TOUCH_SLOP from the press       | Holding      | -                      | Plain       |
// | held, < LONG_TOUCH_MS since the press              | Holding      | -                      | Holding     |
// | held, >= LONG_TOUCH_MS since the press             | Holding      | long_touch, consumed   | Consumed    |
// | held                                               | Consumed     | consumed               | Consumed    |
// | primary up                                         | Consumed     | consumed               | Idle        |
// | primary up                                         | other        | -                      | Idle        |
class GestureTracker {
 public:
  const FrameInput& step(const InputSnapshot& snapshot);
  [[nodiscard]] const FrameInput& current() const { return frame_; }

 private:
  enum class Phase : std::uint8_t { Idle, Holding, Plain, Consumed };
  Phase phase_ = Phase::Idle;
  std::int64_t press_ms_ = 0;
  float press_x_ = 0.0f;
  float press_y_ = 0.0f;
  FrameInput frame_;
};

}  // namespace rigpanel::ui
