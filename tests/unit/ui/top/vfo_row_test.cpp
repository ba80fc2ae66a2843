/*
 * Checks the VFO row in two layers: first the pure helpers, then the drawn row through the UI
 * harness. The helpers turn a frequency into grouped digit characters with place values, turn a
 * wheel amount into a tuning step, decide which VFO is active, and pick badge and mode-text
 * colours. The fixture redraws the row each frame from a radio state, handing it a test command
 * channel and keeping the returned TuneDeltas and the mouse cursor ImGui asked for. Wheel cases
 * check that the row only reports deltas, click cases check that one select command is queued, and
 * the paint case reads colours and geometry from the draw data.
 */
#include "ui/top/vfo_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/ui/harness.h"
#include "ui/top/style.h"

namespace rigpanel::ui {
namespace {

using test::UiHarness;

// Joins the character of every VfoChar, dots included, so a case can compare the whole displayed
// text at once.
std::string shown(const std::vector<VfoChar>& chars) {
  std::string s;
  for (const VfoChar& c : chars) s.push_back(c.c);
  return s;
}

// Collects each character's place value in display order; a dot carries 0, which is how the cases
// mark the separators.
std::vector<std::int32_t> places(const std::vector<VfoChar>& chars) {
  std::vector<std::int32_t> p;
  for (const VfoChar& c : chars) p.push_back(c.place);
  return p;
}

// Places run left to right: 14074000 gives ten characters, the digits from 10000000 down to 1 and
// a 0 at each dot. The largest u32 still gets its top place 1000000000, below the i32 limit of
// about 2.1 billion.
TEST(VfoFrequencyChars, GroupsByThreesWithPlaceValuesFromTheRight) {
  const struct {
    std::uint32_t hz;
    const char* text;
    std::vector<std::int32_t> places;
  } cases[] = {
      {14074000, "14.074.000", {10000000, 1000000, 0, 100000, 10000, 1000, 0, 100, 10, 1}},
      {1000000, "1.000.000", {1000000, 0, 100000, 10000, 1000, 0, 100, 10, 1}},
      {7000, "7.000", {1000, 0, 100, 10, 1}},
      {950, "950", {100, 10, 1}},
      {0, "0", {1}},
      // Too large for nine digits: shown in full, the top digit a gigahertz step that still fits i32.
      {4294967295u, "4.294.967.295",
       {1000000000, 0, 100000000, 10000000, 1000000, 0, 100000, 10000, 1000, 0, 100, 10, 1}},
  };
  for (const auto& c : cases) {
    const std::vector<VfoChar> chars = vfo_frequency_chars(c.hz);
    EXPECT_EQ(shown(chars), c.text);
    EXPECT_EQ(places(chars), c.places) << c.hz;
  }
}

// Only the sign of the wheel counts: 0.1 and 3.0 both give +1000. A zero wheel, a place of 0 or
// NaN give no delta.
TEST(WheelTuneDelta, OneStepOfThePlaceBySignOnly) {
  const struct {
    std::int32_t place;
    float wheel;
    std::optional<std::int32_t> delta;
  } cases[] = {
      {1000, 1.0f, 1000},   {1000, -1.0f, -1000}, {1000, 0.1f, 1000},  // a touchpad's fraction is a step
      {1000, 3.0f, 1000},   {1, -7.5f, -1},       {1000, 0.0f, std::nullopt},
      {0, 1.0f, std::nullopt},  // a "."
      {1000, std::nanf(""), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(wheel_tune_delta(c.place, c.wheel), c.delta) << c.place << " " << c.wheel;
}

// The selection byte is the state's vfo_b_selected: 0 picks A, 1 picks B, and any other value
// picks neither.
TEST(VfoIsActive, OnlyZeroAndOneSelectAVfo) {
  const struct {
    std::uint8_t selected;
    bool a, b;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {255, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(vfo_is_active(c.selected, Vfo::A), c.a) << int(c.selected);
    EXPECT_EQ(vfo_is_active(c.selected, Vfo::B), c.b) << int(c.selected);
  }
}

// An active block keeps the mode's own badge colour with matching text, while an inactive one gets
// exact dimmed badge bytes with lower alpha and grey text. A white FM badge needs black text, and
// "FM " with a trailing space falls to the grey default.
TEST(VfoBlockColours, InactiveBlockDimsTheBadgeInLinearLight) {
  const struct {
    const char* mode;
    bool active;
    Color32 badge, text;
  } cases[] = {
      {"USB", true, rgb(40, 140, 240), WHITE},
      {"USB", false, {19, 79, 140, 77}, rgb(150, 150, 150)},
      {"FM", true, WHITE, rgb(0, 0, 0)},
      {"FM-N", true, WHITE, rgb(0, 0, 0)},
      {"FM", false, {149, 149, 149, 77}, rgb(150, 150, 150)},
      {"FM ", true, rgb(160, 160, 160), WHITE},  // exact names only
      {"DATA-FM", true, rgb(250, 140, 0), WHITE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vfo_badge_colour(c.mode, c.active), c.badge) << c.mode << " " << c.active;
    EXPECT_EQ(vfo_mode_text_colour(c.mode, c.active), c.text) << c.mode << " " << c.active;
  }
}

// Each body call draws the row once, storing its deltas and the cursor it left set for that frame.
class VfoRowTest : public ::testing::Test {
 protected:
  UiHarness h;
  // The body reads the channel through this, so replacing the member later also redirects what the
  // row sends.
  test::CommandChannel channel = test::make_command_channel();
  cat::RadioState state;
  TuneDeltas deltas;
  ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow;
  test::Body body = [this] {
    FrameContext frame;
    frame.input = h.input();
    frame.fonts = &h.fonts();
    deltas = draw_vfo_row(state, channel.tx, frame);
    cursor = ImGui::GetMouseCursor();
  };

  // Both VFOs get known frequencies so that each char item index maps to a fixed place. The first
  // frame lays the items out so h.item can find them.
  void SetUp() override {
    state.vfo_a_hz = 14074000;
    state.vfo_b_hz = 7100000;
    state.vfo_a_mode = "USB";
    state.vfo_b_mode = "USB";
    h.frame(body);
  }

  // One frame with the wheel turned over `item`.
  void wheel_over(const char* item, float amount) {
    h.move_to(h.item(item).centre());
    h.frame(body);  // hover settles on the new position first
    h.wheel(amount);
    h.frame(body);
  }
};

// Item indexes count dots as well: in "14.074.000" char_0 is the ten-million digit, char_2 a dot,
// char_5 the thousands and char_9 the units. The resize cursor appears over any digit of the
// active block, even with a zero wheel, and never over a dot or the inactive block.
TEST_F(VfoRowTest, WheelOverADigitOfTheActiveBlockTunesByItsPlace) {
  const struct {
    std::uint8_t selected;
    const char* item;
    float wheel;
    std::optional<std::int32_t> a, b;
    bool resize_cursor;
  } cases[] = {
      {0, "vfo_a_char_5", 1.0f, 1000, std::nullopt, true},  // the thousands digit of 14.074.000
      {0, "vfo_a_char_5", -1.0f, -1000, std::nullopt, true},
      {0, "vfo_a_char_0", 1.0f, 10000000, std::nullopt, true},
      {0, "vfo_a_char_9", -0.25f, -1, std::nullopt, true},  // the raw delta, however small
      {0, "vfo_a_char_2", 1.0f, std::nullopt, std::nullopt, false},  // a "."
      {0, "vfo_a_char_5", 0.0f, std::nullopt, std::nullopt, true},
      {0, "vfo_b_char_3", 1.0f, std::nullopt, std::nullopt, false},  // the inactive block
      {1, "vfo_b_char_6", 1.0f, std::nullopt, 100, true},            // 7.100.000: the hundreds digit
      {1, "vfo_a_char_5", 1.0f, std::nullopt, std::nullopt, false},
      {2, "vfo_a_char_5", 1.0f, std::nullopt, std::nullopt, false},  // neither VFO is selected
      {2, "vfo_b_char_3", -1.0f, std::nullopt, std::nullopt, false},
  };
  // The selection is changed before wheel_over, whose first frame redraws the row with it before
  // the wheel frame.
  for (const auto& c : cases) {
    state.vfo_b_selected = c.selected;
    wheel_over(c.item, c.wheel);
    EXPECT_EQ(deltas.vfo_a, c.a) << c.item << " selected " << int(c.selected) << " wheel " << c.wheel;
    EXPECT_EQ(deltas.vfo_b, c.b) << c.item << " selected " << int(c.selected) << " wheel " << c.wheel;
    EXPECT_EQ(cursor == ImGuiMouseCursor_ResizeNS, c.resize_cursor) << c.item << " selected " << int(c.selected);
  }
  EXPECT_TRUE(test::drain(channel.rx).empty());  // tuning is sent by the frame, not the row
}

// Each case first draws a frame with its selection so the click lands on blocks drawn for it. With
// selection 2 neither block is active, so a click on either one selects it.
TEST_F(VfoRowTest, AClickOnTheInactiveBlockSelectsItsVfoOnce) {
  const struct {
    std::uint8_t selected;
    const char* item;
    std::vector<cat::CatCommand> sent;
  } cases[] = {
      {0, "vfo_b", {cat::CatCommand::SelectVfoB{}}},
      {0, "vfo_b_char_0", {cat::CatCommand::SelectVfoB{}}},  // the digits are part of the block
      {0, "vfo_a", {}},
      {0, "vfo_a_label", {}},
      {1, "vfo_a", {cat::CatCommand::SelectVfoA{}}},
      {1, "vfo_b", {}},
      {2, "vfo_a", {cat::CatCommand::SelectVfoA{}}},
      {2, "vfo_b", {cat::CatCommand::SelectVfoB{}}},
  };
  for (const auto& c : cases) {
    state.vfo_b_selected = c.selected;
    h.frame(body);
    h.click(h.item(c.item).centre(), body);
    h.frame(body);  // nothing more after the release
    EXPECT_EQ(test::drain(channel.rx), c.sent) << c.item << " selected " << int(c.selected);
  }
}

// A channel of capacity 1 is filled first (try_send returns nothing on success). The click's
// SelectVfoB therefore finds no room, and only the earlier command comes out.
TEST_F(VfoRowTest, AFullChannelDropsTheSelection) {
  test::CommandChannel full = test::make_command_channel(1);
  ASSERT_FALSE(full.tx.try_send(cat::CatCommand::SwapVfos{}));
  channel = std::move(full);
  h.click(h.item("vfo_b").centre(), body);
  EXPECT_EQ(test::drain(channel.rx), std::vector<cat::CatCommand>{cat::CatCommand::SwapVfos{}});
}

// Setting B to FM gives the dimmed badge its own colour apart from A's USB blue. It also means
// black text could only come from an active FM block.
TEST_F(VfoRowTest, ActiveBlockInFullColourInactiveDimmed) {
  state.vfo_b_mode = "FM";
  h.frame(body);
  const ImDrawData* data = h.draw_data();
  const ItemRect a_label = h.item("vfo_a_label");
  const ItemRect b_label = h.item("vfo_b_label");
  const ItemRect b_block = h.item("vfo_b");

  const std::optional<ItemRect> full_badge = test::painted_bounds(data, test::packed(rgb(40, 140, 240)));
  ASSERT_TRUE(full_badge);
  EXPECT_GE(full_badge->min.x, a_label.min.x - 0.001f);
  EXPECT_LE(full_badge->max.x, a_label.max.x + 0.001f);

  const std::optional<ItemRect> dim_badge = test::painted_bounds(data, test::packed({149, 149, 149, 77}));
  ASSERT_TRUE(dim_badge);
  EXPECT_GE(dim_badge->min.x, b_label.min.x - 0.001f);
  EXPECT_LE(dim_badge->max.x, b_label.max.x + 0.001f);
  EXPECT_GE(dim_badge->min.y, (b_label.min.y + b_label.max.y) * 0.5f - 0.001f);  // the lower half

  // The grey inactive digits and mode text must start inside B's block, not over A.
  for (const Color32 grey : {VFO_DIGITS_INACTIVE, VFO_MODE_TEXT_INACTIVE}) {
    const std::optional<ItemRect> text = test::painted_bounds(data, test::packed(grey));
    ASSERT_TRUE(text);
    EXPECT_GE(text->min.x, b_block.min.x);
  }
  EXPECT_EQ(test::count_vertices(data, test::packed(rgb(0, 0, 0))), 0);  // no FM on the active block

  // The label box and the digits keep their sizes and stay inside the block's half of the row.
  EXPECT_FLOAT_EQ(a_label.max.x - a_label.min.x, VFO_LABEL_WIDTH);
  // The label box is as tall as twice its half height, centred on the row.
  EXPECT_FLOAT_EQ(a_label.max.y - a_label.min.y, 2.0f * VFO_LABEL_HALF_HEIGHT);
  EXPECT_LE(h.item("vfo_a").max.x, b_block.min.x);
  EXPECT_FLOAT_EQ(h.item("vfo_a_char_0").min.x - a_label.max.x, VFO_LABEL_GAP);
}

}  // namespace
}  // namespace rigpanel::ui
