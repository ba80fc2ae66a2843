/*
 * Drives draw_value_button through the UI harness, one frame per call of body, and records what
 * cycle_step makes of each frame's response. SetUp draws one warm-up frame and clears its entry,
 * so each test sees only the frames it drives. sum then gives the net step, and nonzero counts the
 * frames that stepped.
 */
#include "ui/widgets/value_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ui/harness.h"

namespace rigpanel::ui {
namespace {

using test::UiHarness;

class ValueButtonTest : public ::testing::Test {
 protected:
  UiHarness h;
  std::vector<int> steps;
  // Runs inside each harness frame and appends one entry per frame, zero when nothing stepped.
  test::Body body = [this] {
    const ButtonResponse r = draw_value_button("AGC", "AUTO", 90.0f, ACCENT, h.input(), h.fonts());
    steps.push_back(cycle_step(r, h.input()));
  };
  void SetUp() override {
    h.frame(body);
    steps.clear();
  }
  ImVec2 centre() { return h.item("AGC").centre(); }
  int sum() {
    int total = 0;
    for (int s : steps) total += s;
    return total;
  }
  int nonzero() {
    int n = 0;
    for (int s : steps) n += s != 0;
    return n;
  }
};

TEST_F(ValueButtonTest, ShapeAndTexts) {
  const ItemRect r = h.item("AGC");
  EXPECT_FLOAT_EQ(r.max.x - r.min.x, 90.0f);
  EXPECT_FLOAT_EQ(r.max.y - r.min.y, VALUE_BUTTON_HEIGHT);
  EXPECT_TRUE(h.shows("AGC"));
  EXPECT_TRUE(h.shows("AUTO"));
  EXPECT_GT(test::count_vertices(h.draw_data(), test::packed(BUTTON_IDLE)), 0);
  h.move_to(centre());
  h.frame(body);
  EXPECT_GT(test::count_vertices(h.draw_data(), test::packed(BUTTON_HOVERED)), 0);
  h.press();
  h.frame(body);
  EXPECT_GT(test::count_vertices(h.draw_data(), test::packed(BUTTON_PRESSED)), 0);
}

TEST_F(ValueButtonTest, PrimaryClickStepsForwardSecondaryBack) {
  h.click(centre(), body);
  EXPECT_EQ(sum(), 1);
  EXPECT_EQ(nonzero(), 1);
  steps.clear();
  h.click(centre(), body, PointerButton::Secondary);
  EXPECT_EQ(sum(), -1);
  EXPECT_EQ(nonzero(), 1);
}

// Over the whole hold and its release exactly one frame steps, by -1, so the release adds no
// forward click.
TEST_F(ValueButtonTest, LongTouchStepsBackOnceAndItsReleaseIsNoClick) {
  h.touch_hold(centre(), LONG_TOUCH_MS + 100, body);
  EXPECT_EQ(sum(), -1);
  EXPECT_EQ(nonzero(), 1);
}

// Only the wheel's sign counts: 3.5 gives +1 and -0.2 gives -1, and the first frame only moves the
// pointer. With the pointer 100 points below the button, the wheel steps nothing.
TEST_F(ValueButtonTest, WheelStepsBySignOnlyWhileHovered) {
  h.move_to(centre());
  h.frame(body);
  h.wheel(3.5f);
  h.frame(body);
  h.wheel(-0.2f);
  h.frame(body);
  h.frame(body);  // no wheel: nothing
  EXPECT_EQ(steps, (std::vector<int>{0, 1, -1, 0}));

  steps.clear();
  h.move_to(ImVec2(centre().x, centre().y + 100.0f));
  h.frame(body);
  h.wheel(1.0f);
  h.frame(body);
  EXPECT_EQ(nonzero(), 0);
}

}  // namespace
}  // namespace rigpanel::ui
