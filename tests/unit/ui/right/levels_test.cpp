// The LEVELS sliders worked from the keyboard in the whole application: Space holds a slider that
// the keys reached, the arrows send its level as a drag does, and the pointer is never shut out.
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/ui/headless_app.h"

namespace rigpanel::ui {
namespace {

using cat::CatCommand;
using Commands = std::vector<CatCommand>;

// The application with its AF gain at 100 and the level throttle on the harness's clock.
struct Panel : test::HeadlessApp {
  Panel() {
    build();
    app->shared.radio_state.af_gain = 100;
    app->right.level_sent_at = std::chrono::steady_clock::time_point(std::chrono::milliseconds(h.now_ms())) -
                         std::chrono::seconds(10);
    run(3);
  }
  void click(std::string_view name) { h.click(h.item(name).centre(), body); }
  std::uint8_t af() const { return app->shared.radio_state.af_gain; }
};

// Whatever ends the hold (Space again, Escape, a press on another control) sends the last value.
TEST(KeyboardLevels, ArrowsSendAsADragAndTheEndOfTheHoldSendsTheLastValue) {
  const struct {
    const char* end;  // a key, or the control clicked
    Commands after;   // what the end itself sends after the level
  } ends[] = {
      {"Space", {}},
      {"Escape", {}},
      {"40m", {CatCommand::SetVfoAFreq{7000000}}},
  };
  for (const auto& e : ends) {
    SCOPED_TRACE(e.end);
    Panel p;
    ASSERT_TRUE(p.h.focus_by_keys("AF", p.body));
    p.h.tap_key(ImGuiKey_Space, p.body);
    p.run(2);
    EXPECT_EQ(p.sent(), Commands{}) << "the focus and Space alone send nothing";

    p.h.tap_key(ImGuiKey_RightArrow, p.body);
    const std::uint8_t first = p.af();
    EXPECT_GT(first, 100);
    EXPECT_EQ(p.sent(), (Commands{CatCommand::SetAfGain{first}}));
    p.h.tap_key(ImGuiKey_RightArrow, p.body);  // inside the interval: shown, not sent
    EXPECT_GT(p.af(), first);
    EXPECT_EQ(p.sent(), Commands{});
    p.run(10);  // past it the held slider sends where it stands, as a drag at rest does
    EXPECT_EQ(p.sent(), (Commands{CatCommand::SetAfGain{p.af()}}));
    p.h.tap_key(ImGuiKey_LeftArrow, p.body);
    const std::uint8_t last = p.af();
    EXPECT_EQ(p.sent(), Commands{});

    const std::string_view end = e.end;
    if (end == "Space" || end == "Escape") {
      p.h.tap_key(end == "Space" ? ImGuiKey_Space : ImGuiKey_Escape, p.body);
    } else {
      p.click(end);
    }
    Commands expected{CatCommand::SetAfGain{last}};
    expected.insert(expected.end(), e.after.begin(), e.after.end());
    EXPECT_EQ(p.sent(), expected);

    // Let go: the arrows no longer move the level, and a click on a band button is taken.
    p.h.tap_key(ImGuiKey_RightArrow, p.body);
    p.h.tap_key(ImGuiKey_LeftArrow, p.body);
    EXPECT_EQ(p.af(), last);
    p.click("20m");
    EXPECT_EQ(p.sent(), (Commands{CatCommand::SetVfoAFreq{14000000}}));
  }
}

// A hold the arrows have left alone sends its settled level once more, however seldom frames come (a
// low ui_target_fps), and then nothing: the panel neither loads the link nor overrides the radio's
// own knob while the focus frame stays. The end of the hold sends the settled level, not an older one.
TEST(KeyboardLevels, AHoldLeftAloneSendsItsSettledLevelThenRests) {
  const struct {
    const char* frames;
    std::int64_t gap_ms;  // between the frames after the arrows
    int settle_frames;
    int rest_frames;
  } paces[] = {{"every 16 ms", 0, 60, 120}, {"a second apart", 1000, 1, 2}};
  for (const auto& pace : paces) {
    SCOPED_TRACE(pace.frames);
    Panel p;
    ASSERT_TRUE(p.h.focus_by_keys("AF", p.body));
    p.h.tap_key(ImGuiKey_Space, p.body);
    p.h.tap_key(ImGuiKey_RightArrow, p.body);
    EXPECT_EQ(p.sent(), (Commands{CatCommand::SetAfGain{p.af()}}));
    p.h.tap_key(ImGuiKey_RightArrow, p.body);  // inside the interval: waits for it
    const std::uint8_t settled = p.af();
    p.run(3);
    EXPECT_EQ(p.sent(), Commands{});
    auto frames = [&](int count) {
      for (int i = 0; i < count; ++i) {
        p.h.wait(pace.gap_ms);
        p.run(1);
      }
    };
    frames(pace.settle_frames);
    const Commands trailing = p.sent();
    ASSERT_FALSE(trailing.empty());
    EXPECT_EQ(trailing.back(), (CatCommand{CatCommand::SetAfGain{settled}}));
    frames(pace.rest_frames);
    EXPECT_EQ(p.sent(), Commands{});
    p.h.tap_key(ImGuiKey_Space, p.body);
    EXPECT_EQ(p.sent(), (Commands{CatCommand::SetAfGain{settled}}));
  }
}

// RF and SQL share a knob on the radio: each keyboard send says which one it sets, as a drag's does.
TEST(KeyboardLevels, RfAndSqlSendTheirKnobFirst) {
  const struct {
    const char* row;
    Commands sent;
  } rows[] = {
      {"RF", {CatCommand::SelectRfSqlControl{false}, CatCommand::SetRfGain{3}}},
      {"SQL", {CatCommand::SelectRfSqlControl{true}, CatCommand::SetSquelch{1}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    Panel p;
    ASSERT_TRUE(p.h.focus_by_keys(r.row, p.body));
    p.h.tap_key(ImGuiKey_Space, p.body);
    p.h.tap_key(ImGuiKey_RightArrow, p.body);
    EXPECT_EQ(p.sent(), r.sent);
    p.h.tap_key(ImGuiKey_Space, p.body);
    EXPECT_EQ(p.sent(), r.sent);
  }
}

}  // namespace
}  // namespace rigpanel::ui
