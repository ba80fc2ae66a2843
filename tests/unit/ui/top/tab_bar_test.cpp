#include "ui/top/tab_bar.h"

#include <gtest/gtest.h>

#include "support/ui/harness.h"
#include "ui/top/style.h"

namespace rigpanel::ui {
namespace {

using test::UiHarness;

constexpr const char* TAB_ITEMS[] = {"tab_spectrum", "tab_memory", "tab_log", "tab_console"};

TEST(TabBarLead, CentresTheButtonsOnlyWhenTheyFit) {
  const std::pair<float, float> cases[] = {{852.0f, 160.5f}, {532.0f, 0.5f}, {531.0f, 0.0f}, {400.0f, 0.0f},
                                           {0.0f, 0.0f}};
  for (auto [available, lead] : cases) EXPECT_FLOAT_EQ(tab_bar_lead(available), lead) << available;
}

class TabBarTest : public ::testing::Test {
 protected:
  explicit TabBarTest(ImVec2 display = ImVec2(DESIGN_WIDTH, DESIGN_HEIGHT)) : h(display) {}

  UiHarness h;
  MainTab selected = MainTab::Spectrum;
  float row_left = 0.0f;
  float row_right = 0.0f;
  test::Body body = [this] {
    row_left = ImGui::GetCursorScreenPos().x;
    row_right = row_left + ImGui::GetContentRegionAvail().x;
    FrameContext frame;
    frame.input = h.input();
    frame.fonts = &h.fonts();
    draw_tab_bar(selected, frame);
  };

  void SetUp() override { h.frames(2, body); }  // the bar's own area exists from the first frame on

  // Every button 129 x 38 and 5 points after the one before.
  void expect_fixed_buttons() {
    for (std::size_t i = 0; i < std::size(TAB_ITEMS); ++i) {
      const ItemRect r = h.item(TAB_ITEMS[i]);
      EXPECT_FLOAT_EQ(r.max.x - r.min.x, TAB_WIDTH) << TAB_ITEMS[i];
      EXPECT_FLOAT_EQ(r.max.y - r.min.y, TAB_HEIGHT) << TAB_ITEMS[i];
      if (i > 0) {
        EXPECT_FLOAT_EQ(r.min.x - h.item(TAB_ITEMS[i - 1]).max.x, TAB_GAP) << TAB_ITEMS[i];
      }
    }
  }
};

TEST_F(TabBarTest, ButtonsAreCentredWithFixedSizes) {
  expect_fixed_buttons();
  EXPECT_NEAR(h.item("tab_spectrum").min.x - row_left, row_right - h.item("tab_console").max.x, 0.01f);
}

TEST_F(TabBarTest, AClickSelectsItsTabAndShowsItSelectedInTheSameFrame) {
  const struct {
    const char* item;
    MainTab tab;
  } cases[] = {{"tab_memory", MainTab::Memory},
               {"tab_log", MainTab::Log},
               {"tab_log", MainTab::Log},  // the selected one again: no change
               {"tab_console", MainTab::Console},
               {"tab_spectrum", MainTab::Spectrum}};
  for (const auto& c : cases) {
    const ItemRect tab = h.item(c.item);
    h.click(tab.centre(), body);
    EXPECT_EQ(selected, c.tab) << c.item;
    // The release frame already paints the clicked tab selected (a tab drawn before it still
    // showed the old selection in that frame); from the next frame on it is the only one.
    std::optional<ItemRect> fill = test::bounds_of_colour(h.draw_data(), test::packed(TAB_FILL_SELECTED));
    ASSERT_TRUE(fill) << c.item;
    EXPECT_LE(fill->min.x, tab.min.x) << c.item;
    EXPECT_GE(fill->max.x, tab.max.x) << c.item;
    h.frame(body);
    fill = test::bounds_of_colour(h.draw_data(), test::packed(TAB_FILL_SELECTED));
    ASSERT_TRUE(fill) << c.item;
    EXPECT_FLOAT_EQ(fill->min.x, tab.min.x) << c.item;
    EXPECT_FLOAT_EQ(fill->max.x, tab.max.x) << c.item;
    EXPECT_TRUE(test::bounds_of_colour(h.draw_data(), test::packed(TAB_OUTLINE)));
  }
  EXPECT_TRUE(h.shows("SPECTRUM") && h.shows("MEMORY") && h.shows("LOG") && h.shows("CONSOLE"));
}

TEST_F(TabBarTest, AHoveredOrHeldTabKeepsItsLook) {
  const ItemRect memory = h.item("tab_memory");
  h.move_to(memory.centre());
  h.press();
  h.frames(2, body);
  const std::optional<ItemRect> idle = test::bounds_of_colour(h.draw_data(), test::packed(BUTTON_IDLE));
  ASSERT_TRUE(idle);
  EXPECT_FLOAT_EQ(idle->min.x, memory.min.x);  // memory, log and console all in the idle fill
  h.leave();
  h.release();
  h.frame(body);
  EXPECT_EQ(selected, MainTab::Spectrum);
}

class NarrowTabBarTest : public TabBarTest {
 protected:
  NarrowTabBarTest() : TabBarTest(ImVec2(400.0f, 200.0f)) {}
};

TEST_F(NarrowTabBarTest, ButtonsKeepTheirSizeAndTheBarScrolls) {
  expect_fixed_buttons();
  EXPECT_FLOAT_EQ(h.item("tab_spectrum").min.x, row_left);
  EXPECT_GT(h.item("tab_console").max.x, row_right);
  // A visible tab still takes clicks.
  h.click(h.item("tab_memory").centre(), body);
  EXPECT_EQ(selected, MainTab::Memory);
}

}  // namespace
}  // namespace rigpanel::ui
