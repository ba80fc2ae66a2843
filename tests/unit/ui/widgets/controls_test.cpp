#include "ui/widgets/controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/ui/harness.h"

namespace rigpanel::ui {
namespace {

using test::UiHarness;

TEST(ModeColour, ExactNamesOnly) {
  const struct {
    const char* mode;
    Color32 colour;
  } cases[] = {
      {"AM", rgb(50, 200, 50)},     {"AM-N", rgb(50, 200, 50)},  {"FM", WHITE},
      {"FM-N", WHITE},              {"LSB", rgb(40, 140, 240)},  {"USB", rgb(40, 140, 240)},
      {"CW-L", rgb(230, 50, 40)},   {"CW-U", rgb(230, 50, 40)},  {"PSK", rgb(250, 140, 0)},
      {"DATA-L", rgb(250, 140, 0)}, {"DATA-U", rgb(250, 140, 0)}, {"DATA-FM", rgb(250, 140, 0)},
      {"D-FM-N", rgb(250, 140, 0)}, {"RTTY-L", rgb(250, 140, 0)}, {"RTTY-U", rgb(250, 140, 0)},
      {"usb", rgb(160, 160, 160)},  {"", rgb(160, 160, 160)},    {"USB ", rgb(160, 160, 160)},
      {"CW", rgb(160, 160, 160)},
  };
  for (const auto& c : cases) EXPECT_EQ(get_mode_color(c.mode), c.colour) << '"' << c.mode << '"';
}

TEST(LevelRow, ValueText) {
  const struct {
    std::uint8_t value, max;
    const char* suffix;
    bool percent;
    const char* text;
  } cases[] = {
      {128, 255, "%", true, "50%"},  {255, 255, "%", true, "100%"}, {0, 255, "%", true, "0%"},
      {1, 2, "%", true, "50%"},      {1, 8, "%", true, "13%"},      // 12.5 rounds away from zero
      {100, 100, "W", false, "100W"}, {37, 255, "", false, "37"},    {9, 0, "%", true, "0%"},
  };
  for (const auto& c : cases) EXPECT_EQ(level_value_text(c.value, c.max, c.suffix, c.percent), c.text);
}

TEST(LevelRow, WheelStepStaysInRange) {
  const struct {
    std::uint8_t value;
    float wheel;
    std::uint8_t min, max, out;
  } cases[] = {
      {5, -1, 5, 100, 5},      // PWR at its floor
      {255, 1, 0, 255, 255},   // no wrap to 0
      {0, -1, 0, 255, 0},      // no wrap to 255
      {50, 3, 0, 100, 51},     // one step whatever the amount
      {50, -0.1f, 0, 100, 49},
      {100, 1, 0, 100, 100},
      {0, 1, 5, 100, 5},       // below the range (0 W before the radio answers) steps into it
      {7, 0, 0, 100, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(level_wheel_step(c.value, c.wheel, c.min, c.max), c.out) << int(c.value);
}

class LevelRowTest : public ::testing::Test {
 protected:
  UiHarness h;
  std::uint8_t value = 100;
  std::uint8_t min = 0;
  std::uint8_t max = 255;
  LevelChange last = LevelChange::None;
  std::vector<LevelChange> results;
  test::Body body = [this] {
    last = draw_level_row("AF", value, min, max, "%", true, h.input(), h.fonts());
    results.push_back(last);
  };

  void SetUp() override { h.frame(body); }
  ItemRect slider() { return h.item("AF"); }
  ImVec2 at(float t) {
    const ItemRect r = slider();
    return ImVec2(r.min.x + t * (r.max.x - r.min.x), r.centre().y);
  }
};

TEST_F(LevelRowTest, RowShape) {
  const ItemRect r = slider();
  const float s = ImGui::GetStyle().ItemSpacing.x;
  // label cell 28, spacing, slider, spacing, 48 for the value text
  EXPECT_FLOAT_EQ(r.min.x, 8.0f + 28.0f + s);  // the harness window's padding is 8
  EXPECT_FLOAT_EQ(r.max.x, DESIGN_WIDTH - 8.0f - 48.0f - s);
}

TEST_F(LevelRowTest, WheelStepsOncePerFrameAndCommits) {
  h.move_to(slider().centre());
  h.frame(body);
  EXPECT_EQ(last, LevelChange::None);
  h.wheel(5.0f);
  h.frame(body);
  EXPECT_EQ(last, LevelChange::Committed);
  EXPECT_EQ(value, 101);
  h.frame(body);  // the wheel lasted one frame
  EXPECT_EQ(last, LevelChange::None);
  h.wheel(-1.0f);
  h.frame(body);
  EXPECT_EQ(value, 100);

  value = 255;
  h.wheel(1.0f);
  h.frame(body);
  EXPECT_EQ(last, LevelChange::Committed);
  EXPECT_EQ(value, 255);

  h.move_to(ImVec2(slider().min.x, slider().max.y + 40));  // off the slider: the wheel is not ours
  h.wheel(1.0f);
  h.frame(body);
  EXPECT_EQ(last, LevelChange::None);
}

TEST_F(LevelRowTest, PowerRowAtItsFloorStaysAndStillCommits) {
  min = 5;
  max = 100;
  value = 5;
  h.move_to(slider().centre());
  h.frame(body);
  h.wheel(-1.0f);
  h.frame(body);
  EXPECT_EQ(last, LevelChange::Committed);
  EXPECT_EQ(value, 5);
}

TEST_F(LevelRowTest, DragReportsEveryFrameAndCommitsOnRelease) {
  results.clear();
  h.move_to(at(0.4f));
  h.press();
  h.frame(body);  // press: not a drag yet, and the jump to the pointer is not stored
  EXPECT_EQ(last, LevelChange::None);
  EXPECT_EQ(value, 100);
  h.move_to(at(0.7f));
  h.frame(body);
  EXPECT_EQ(last, LevelChange::Dragging);
  const std::uint8_t during = value;
  EXPECT_GT(during, 150);
  h.frame(body);  // the pointer rests: still a drag
  EXPECT_EQ(last, LevelChange::Dragging);
  EXPECT_EQ(value, during);
  h.move_to(at(1.0f));
  h.frame(body);
  EXPECT_EQ(last, LevelChange::Dragging);
  h.release();
  h.frame(body);
  EXPECT_EQ(last, LevelChange::Committed);
  EXPECT_EQ(value, 255);
  h.frame(body);
  EXPECT_EQ(last, LevelChange::None);
}

TEST_F(LevelRowTest, ValueTextLagsTheSliderByOneFrame) {
  EXPECT_TRUE(h.shows("AF\n"));
  EXPECT_TRUE(h.shows("39%"));
  h.move_to(at(0.4f));
  h.press();
  h.frame(body);
  h.move_to(at(1.0f));
  h.frame(body);
  EXPECT_EQ(value, 255);
  EXPECT_TRUE(h.shows("39%"));  // drawn before the slider moved
  h.frame(body);
  EXPECT_TRUE(h.shows("100%"));
  EXPECT_FALSE(h.shows("39%"));
}

TEST_F(LevelRowTest, ClickWithoutDragChangesNothing) {
  h.click(at(0.9f), body);
  EXPECT_EQ(value, 100);
  EXPECT_EQ(results.back(), LevelChange::None);
  EXPECT_EQ(results[results.size() - 2], LevelChange::None);
}

// Space holds a slider reached by the keys; the arrows move it as a drag moves it, and the end of
// the hold commits what they set. A hold they never moved reports nothing, as a click without a drag,
// also after a drag, whose distance ImGui keeps until the next press.
TEST_F(LevelRowTest, KeysHoldTheSliderAndCommitWhereTheArrowsLeftIt) {
  h.drag(at(0.3f), at(0.4f), 2, body);
  value = 100;
  ASSERT_TRUE(h.focus_by_keys("AF", body));
  results.clear();
  h.tap_key(ImGuiKey_Space, body);
  h.frames(3, body);
  h.tap_key(ImGuiKey_Space, body);
  EXPECT_EQ(results, std::vector<LevelChange>(7, LevelChange::None));
  EXPECT_EQ(value, 100);

  h.tap_key(ImGuiKey_Space, body);
  results.clear();
  h.tap_key(ImGuiKey_RightArrow, body);
  h.frame(body);  // the keys rest: still a drag
  EXPECT_EQ(results, std::vector<LevelChange>(3, LevelChange::Dragging));
  const std::uint8_t moved = value;
  EXPECT_GT(moved, 100);
  h.press_key(ImGuiKey_Space);
  h.frame(body);
  EXPECT_EQ(last, LevelChange::Committed);
  EXPECT_EQ(value, moved);
  h.release_key(ImGuiKey_Space);
  h.frame(body);
  EXPECT_EQ(last, LevelChange::None);
}

// A press on the slider itself ends the keys' hold with their value; the press is then the
// pointer's own, and a click without a drag changes nothing.
TEST_F(LevelRowTest, APressOnTheHeldSliderCommitsTheKeysValueFirst) {
  ASSERT_TRUE(h.focus_by_keys("AF", body));
  h.tap_key(ImGuiKey_Space, body);
  h.tap_key(ImGuiKey_LeftArrow, body);
  const std::uint8_t moved = value;
  EXPECT_LT(moved, 100);
  h.move_to(at(0.9f));
  h.press();
  h.frame(body);
  EXPECT_EQ(last, LevelChange::Committed);
  EXPECT_EQ(value, moved);
  h.release();
  h.frame(body);
  EXPECT_EQ(last, LevelChange::None);
  EXPECT_EQ(value, moved);
}

// The pattern the panels follow: the caller turns a committed level into a command on the real channel.
TEST_F(LevelRowTest, CommitReachesTheCommandChannel) {
  test::CommandChannel channel = test::make_command_channel();
  const test::Body send_on_commit = [&] {
    if (draw_level_row("AF", value, min, max, "%", true, h.input(), h.fonts()) == LevelChange::Committed) {
      EXPECT_FALSE(channel.tx.try_send(cat::CatCommand::SetAfGain{value}).has_value());
    }
  };
  h.drag(at(0.5f), at(1.0f), 3, send_on_commit);
  h.move_to(slider().centre());
  h.wheel(-1.0f);
  h.frame(send_on_commit);
  const std::vector<cat::CatCommand> sent = test::drain(channel.rx);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], cat::CatCommand(cat::CatCommand::SetAfGain{255}));
  EXPECT_EQ(sent[1], cat::CatCommand(cat::CatCommand::SetAfGain{254}));
  EXPECT_TRUE(test::drain(channel.rx).empty());
}

class ColoredButtonTest : public ::testing::Test {
 protected:
  UiHarness h;
  std::vector<ButtonResponse> responses;
  test::Body body = [this] { responses.push_back(draw_colored_button("POWER", SWITCH_ON, 90.0f, h.input(), h.fonts())); };

  void SetUp() override { h.frame(body); }
  int count(bool ButtonResponse::*flag) const {
    int n = 0;
    for (const ButtonResponse& r : responses) n += r.*flag ? 1 : 0;
    return n;
  }
  bool painted(Color32 c) const { return test::count_vertices(h.draw_data(), test::packed(c)) > 0; }
};

TEST_F(ColoredButtonTest, SizeAndFillByState) {
  const ItemRect r = h.item("POWER");
  EXPECT_FLOAT_EQ(r.max.x - r.min.x, 90.0f);
  EXPECT_FLOAT_EQ(r.max.y - r.min.y, 38.0f);
  EXPECT_TRUE(painted(SWITCH_ON));
  EXPECT_TRUE(h.shows("POWER"));

  h.move_to(r.centre());
  h.frame(body);
  EXPECT_TRUE(responses.back().hovered);
  EXPECT_TRUE(painted(Color32{163, 44, 44, 204}));
  EXPECT_FALSE(painted(SWITCH_ON));

  h.press();
  h.frame(body);
  EXPECT_TRUE(responses.back().held);
  EXPECT_TRUE(painted(Color32{143, 38, 38, 153}));
  EXPECT_EQ(test::count_callbacks(h.draw_data(), &begin_premultiplied_blend), 1);
}

TEST_F(ColoredButtonTest, PrimaryAndSecondaryClicks) {
  const ImVec2 c = h.item("POWER").centre();
  responses.clear();
  h.click(c, body);
  ASSERT_EQ(responses.size(), 2u);
  EXPECT_FALSE(responses[0].clicked);  // the press frame
  EXPECT_TRUE(responses[1].clicked);
  EXPECT_FALSE(responses[1].secondary_clicked);

  responses.clear();
  h.click(c, body, PointerButton::Secondary);
  EXPECT_EQ(count(&ButtonResponse::clicked), 0);
  EXPECT_TRUE(responses.back().secondary_clicked);

  // Pressed on the button, released off it: nothing.
  responses.clear();
  h.move_to(c);
  h.press();
  h.frame(body);
  h.move_to(ImVec2(c.x + 200, c.y));
  h.release();
  h.frame(body);
  EXPECT_EQ(count(&ButtonResponse::clicked), 0);
}

TEST_F(ColoredButtonTest, LongTouchFiresOnceAndItsReleaseIsNoClick) {
  const ImVec2 c = h.item("POWER").centre();
  h.move_to(c);
  h.frame(body);  // hover first, as a finger lands where the pointer already is
  responses.clear();
  h.touch_hold(c, 600, body);
  EXPECT_EQ(count(&ButtonResponse::long_touched), 1);
  EXPECT_EQ(count(&ButtonResponse::clicked), 0);

  // A short tap is a click; a mouse held as long is a click too.
  responses.clear();
  h.touch_hold(c, 100, body);
  EXPECT_EQ(count(&ButtonResponse::long_touched), 0);
  EXPECT_EQ(count(&ButtonResponse::clicked), 1);
  responses.clear();
  h.press();
  h.frames(50, body);
  h.release();
  h.frame(body);
  EXPECT_EQ(count(&ButtonResponse::long_touched), 0);
  EXPECT_EQ(count(&ButtonResponse::clicked), 1);
}

TEST(ColoredButton, ChangingTextKeepsItsNameAndState) {
  UiHarness h;
  const char* text = "N0CALL###status";
  std::vector<ButtonResponse> responses;
  const test::Body body = [&] { responses.push_back(draw_colored_button(text, CONTROL_SELECTED, 120, h.input(), h.fonts())); };
  h.frame(body);
  h.move_to(h.item("status").centre());
  h.press();
  h.frame(body);
  text = "CAT ERROR###status";
  h.release();
  h.frame(body);
  EXPECT_TRUE(responses.back().clicked);
}

TEST(HorizontalMeter, FillFollowsTheClampedFraction) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float fraction;
    float share;  // of the bar's width; negative: no fill painted
  } cases[] = {{0.0f, -1}, {1.5f, 1.0f}, {-1.0f, -1}, {nan, -1}, {0.5f, 0.5f}, {0.3f, 0.3f}};
  constexpr float exact = 0.01f;  // painted edges carry no anti-aliasing error
  for (const auto& c : cases) {
    UiHarness h;
    h.frame([&] { draw_horizontal_meter("PO", "50 W", c.fraction, h.fonts()); });
    const auto track = test::painted_bounds(h.draw_data(), test::packed(METER_TRACK));
    ASSERT_TRUE(track);
    const float s = ImGui::GetStyle().ItemSpacing.x;
    const float bar_width = DESIGN_WIDTH - 16.0f - 40.0f - s - 45.0f - s;
    EXPECT_NEAR(track->min.x, 8.0f + 40.0f + s, exact);
    EXPECT_NEAR(track->max.x - track->min.x, bar_width, exact);
    EXPECT_NEAR(track->max.y - track->min.y, 10.0f, exact);

    const auto fill = test::painted_bounds(h.draw_data(), test::packed(METER_FILL));
    if (c.share < 0) {
      EXPECT_FALSE(fill) << c.fraction;
    } else {
      ASSERT_TRUE(fill) << c.fraction;
      EXPECT_NEAR(fill->min.x, track->min.x, exact) << c.fraction;
      EXPECT_NEAR(fill->max.x, track->min.x + c.share * (track->max.x - track->min.x), exact) << c.fraction;
      EXPECT_NEAR(fill->min.y, track->min.y, exact) << c.fraction;
      EXPECT_NEAR(fill->max.y, track->max.y, exact) << c.fraction;
    }
    // Four 1 pt ticks below the bar, the first at a quarter, the last on its right edge; ImGui
    // centres a line on the pixel half a point right of and below its end points.
    const auto ticks = test::painted_bounds(h.draw_data(), test::packed(METER_TICK));
    ASSERT_TRUE(ticks);
    EXPECT_NEAR(ticks->min.x, track->min.x + 0.25f * bar_width, exact);
    EXPECT_NEAR(ticks->max.x, track->max.x + 1.0f, exact);
    EXPECT_NEAR(ticks->min.y, track->max.y + 0.5f, exact);
    EXPECT_NEAR(ticks->max.y, track->max.y + 4.5f, exact);
  }
}

TEST(SearchBox, FillsItsBoxAndTakesTypedText) {
  UiHarness h;
  std::string text = "dl";
  ImFont* font = h.fonts().get(FontFamily::Proportional, 14);
  const test::Body body = [&] { draw_search_box(font, text, ImVec2(300, 26)); };
  h.frame(body);
  const ItemRect field = h.item("search");
  EXPECT_FLOAT_EQ(field.max.x, 8.0f + 300.0f);
  EXPECT_FLOAT_EQ(field.max.y - field.min.y, 26.0f);
  h.click(field.centre(), body);
  h.type("1abc");
  h.frame(body);
  EXPECT_EQ(text, "dl1abc");
  h.tap_key(ImGuiKey_Backspace, body);
  EXPECT_EQ(text, "dl1ab");
}

}  // namespace
}  // namespace rigpanel::ui
