#include "ui/widgets/input.h"

#include <gtest/gtest.h>

namespace rigpanel::ui {
namespace {

struct Step {
  std::int64_t time_ms;
  bool down;
  float x;
  bool touch;
  bool long_touch;
  bool consumed;
};

void walk(const std::vector<Step>& steps) {
  GestureTracker tracker;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    InputSnapshot snap;
    snap.time_ms = s.time_ms;
    snap.pointer_inside = true;
    snap.pointer_x = s.x;
    snap.pointer_y = 50.0f;
    snap.buttons[0] = s.down;
    snap.from_touch = s.touch;
    const PointerGestures g = tracker.step(snap).gestures;
    EXPECT_EQ(g.long_touch, s.long_touch) << "frame " << i;
    EXPECT_EQ(g.press_consumed, s.consumed) << "frame " << i;
  }
}

// The frames of the table in input.h.
TEST(GestureTracker, TouchHeldFiresOnceAndItsReleaseIsConsumed) {
  walk({
      {0, false, 10, true, false, false},
      {16, true, 10, true, false, false},    // press
      {500, true, 12, true, false, false},   // 484 ms: not yet; 2 points of jitter allowed
      {516, true, 12, true, true, true},     // 500 ms: fires
      {532, true, 12, true, false, true},    // once
      {900, false, 12, true, false, true},   // the release is no click
      {916, false, 12, true, false, false},
      {932, true, 12, true, false, false},   // a new press starts afresh
      {948, false, 12, true, false, false},  // a short tap stays a tap
  });
}

TEST(GestureTracker, MouseAndMovingTouchNeverLongTouch) {
  walk({
      {0, true, 10, false, false, false},     // mouse press
      {2000, true, 10, false, false, false},  // held two seconds: still a mouse press
      {2016, false, 10, false, false, false},
      {2032, true, 10, true, false, false},   // touch press
      {2100, true, 17, true, false, false},   // moved 7 points: a drag
      {2600, true, 10, true, false, false},   // back again, late: still a drag
      {2616, false, 10, true, false, false},
  });
}

TEST(GestureTracker, TouchFlagIsTakenAtThePress) {
  // The shell may report a later mouse event while the touch is held; the press decides.
  walk({
      {0, true, 10, true, false, false},
      {600, true, 10, false, true, true},
      {616, false, 10, false, false, true},
  });
}

}  // namespace
}  // namespace rigpanel::ui
