// The top of the central area as the window draws it: tab bar, VFO row, quick-memory bar,
// separator and tab body, through RigpanelApp::update at the design canvas.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ui/headless_app.h"
#include "support/ui/harness.h"
#include "support/ui/painted_edges.h"
#include "ui/shell/app.h"
#include "ui/top/style.h"
#include "ui/top/vfo_row.h"

namespace rigpanel::ui {
namespace {


constexpr float CENTRAL_LEFT = SIDE_PANEL_WIDTH;
constexpr float CENTRAL_RIGHT = DESIGN_WIDTH - SIDE_PANEL_WIDTH;

// The application drawn whole at 1704 x 1000, the pointer driven through the harness.
class CentralStack : public ::testing::Test {
 protected:
  void SetUp() override {
    a_.build();
    a_.app->shared.radio_state.vfo_a_hz = 7100000;
    a_.app->shared.radio_state.vfo_a_mode = "LSB";
    a_.app->shared.radio_state.vfo_b_hz = 14074000;
    a_.app->shared.radio_state.vfo_b_mode = "USB";
    frames(3);  // windows exist and can be hovered
  }

  void frames(int n) { a_.run(n); }
  void click(ImVec2 p) {
    a_.h.move_to(p);
    frames(1);
    a_.h.press();
    frames(1);
    a_.h.release();
    frames(1);
    a_.h.leave();
    frames(1);
  }
  ItemRect item(const std::string& name) const { return a_.h.item(name); }
  // The VFO row: both blocks' click areas.
  ItemRect vfo_row() const {
    const ItemRect a = item("vfo_a");
    const ItemRect b = item("vfo_b");
    return ItemRect{ImVec2(a.min.x, std::min(a.min.y, b.min.y)), ImVec2(b.max.x, std::max(a.max.y, b.max.y))};
  }

  test::HeadlessApp a_;
};

TEST_F(CentralStack, RegionsFollowTopDownWithTheirFixedHeights) {
  const ItemRect tab = item("tab_spectrum");
  const ItemRect row = vfo_row();
  const ItemRect label_a = item("vfo_a_label");
  const ItemRect first = item("qm_1");
  EXPECT_FLOAT_EQ(tab.max.y - tab.min.y, TAB_HEIGHT);
  EXPECT_FLOAT_EQ(label_a.max.y - label_a.min.y, 2.0f * VFO_LABEL_HALF_HEIGHT);
  EXPECT_FLOAT_EQ(item("vfo_b_label").min.y, label_a.min.y);
  EXPECT_FLOAT_EQ(label_a.min.y, row.min.y + VFO_SPACE_ABOVE);

  EXPECT_LE(tab.max.y, row.min.y);
  // The bar starts on the row's bottom edge: the label box's bottom, 10 + 58 below the row's top.
  EXPECT_FLOAT_EQ(row.max.y, label_a.max.y);
  EXPECT_FLOAT_EQ(first.min.y, row.min.y + VFO_SPACE_ABOVE + 2.0f * VFO_LABEL_HALF_HEIGHT);
  for (int i = 1; i <= 10; ++i) {
    const ItemRect b = item("qm_" + std::to_string(i));
    EXPECT_FLOAT_EQ(b.min.y, first.min.y) << i;
    EXPECT_FLOAT_EQ(b.max.y - b.min.y, QUICK_BUTTON_HEIGHT) << i;
  }

  // The separator is a 1-point line: its vertices lie symmetric about its centre, however wide
  // the fringe, so the centre and the stroke give its painted band.
  const ItemRect below_bar{ImVec2(CENTRAL_LEFT, first.max.y), ImVec2(CENTRAL_RIGHT, first.max.y + 20.0f)};
  const std::optional<ItemRect> line = test::painted_box(ImGui::GetDrawData(), TAB_SEPARATOR, below_bar);
  ASSERT_TRUE(line);
  EXPECT_LE(line->min.x, CENTRAL_LEFT + CENTRAL_MARGIN_X + 1.0f);
  EXPECT_GE(line->max.x, CENTRAL_RIGHT - CENTRAL_MARGIN_X - 1.0f);
  const float centre = (line->min.y + line->max.y) * 0.5f;
  const float top = centre - 0.5f * TAB_SEPARATOR_WIDTH;
  const float bottom = centre + 0.5f * TAB_SEPARATOR_WIDTH;
  EXPECT_GE(top, first.max.y);
  const ItemRect body = item("scope_spectrum");
  EXPECT_LE(bottom, body.min.y);
  EXPECT_LE(body.min.y - first.max.y, 12.0f);  // the bar's spacing, 4 points and the line
}

TEST_F(CentralStack, BothModeBadgesArePaintedTheirFullHeight) {
  const ImDrawData* data = ImGui::GetDrawData();
  for (const char* block : {"vfo_a", "vfo_b"}) {
    const ItemRect label = item(std::string(block) + "_label");
    const bool active = std::string_view(block) == "vfo_a";
    const Color32 fill = vfo_badge_colour(active ? "LSB" : "USB", active);
    const ItemRect lower{ImVec2(label.min.x, label.min.y + VFO_LABEL_HALF_HEIGHT), label.max};
    const std::optional<ItemRect> badge = test::painted_box(data, fill, lower);
    ASSERT_TRUE(badge) << block;
    EXPECT_NEAR(badge->min.y, lower.min.y, 1e-3) << block;
    EXPECT_NEAR(badge->max.y, lower.max.y, 1e-3) << block;
    EXPECT_NEAR(badge->min.x, label.min.x, 1e-3) << block;
    EXPECT_NEAR(badge->max.x, label.max.x, 1e-3) << block;
    // Nothing of the bar is painted over it.
    for (int i = 1; i <= 10; ++i) {
      const ItemRect b = item("qm_" + std::to_string(i));
      if (b.max.x <= badge->min.x || b.min.x >= badge->max.x) continue;
      // VFO A is the active one here.
      const Color32 quick_fill = i <= 5 ? BUTTON_IDLE : QUICK_FILL_INACTIVE;
      const std::optional<ItemRect> painted = test::painted_box(data, quick_fill, b);
      ASSERT_TRUE(painted) << block << " over qm_" << i;
      EXPECT_GE(painted->min.y, badge->max.y - 1e-3) << block << " over qm_" << i;
    }
  }
}

// A click 1 point inside either edge of a quick-memory button acts on that button alone: the
// active group's empty button stores, its filled one recalls, the inactive group's does nothing,
// and no VFO switches.
TEST_F(CentralStack, ClicksAtTheEdgesOfAQuickMemoryButtonActOnThatButtonOnly) {
  enum class Edge { Top, Bottom };
  enum class Outcome { Stores, Recalls, Nothing };
  const struct {
    std::uint8_t selected;
    const char* button;
    Edge edge;
    Outcome outcome;
  } cases[] = {
      {0, "qm_1", Edge::Top, Outcome::Stores},     {0, "qm_1", Edge::Bottom, Outcome::Stores},
      {0, "qm_2", Edge::Top, Outcome::Recalls},    {0, "qm_2", Edge::Bottom, Outcome::Recalls},
      {0, "qm_6", Edge::Top, Outcome::Nothing},    {0, "qm_6", Edge::Bottom, Outcome::Nothing},
      {0, "qm_10", Edge::Top, Outcome::Nothing},   {0, "qm_10", Edge::Bottom, Outcome::Nothing},
      {1, "qm_6", Edge::Top, Outcome::Stores},     {1, "qm_6", Edge::Bottom, Outcome::Stores},
      {1, "qm_7", Edge::Top, Outcome::Recalls},    {1, "qm_7", Edge::Bottom, Outcome::Recalls},
      {1, "qm_1", Edge::Top, Outcome::Nothing},    {1, "qm_1", Edge::Bottom, Outcome::Nothing},
      {1, "qm_5", Edge::Top, Outcome::Nothing},    {1, "qm_5", Edge::Bottom, Outcome::Nothing},
  };
  const QuickSlot stored_a{3573000, "USB"};
  const QuickSlot stored_b{21074000, "CW-U"};
  for (const auto& c : cases) {
    const std::string what = std::string(c.button) + (c.edge == Edge::Top ? " top" : " bottom") + " with VFO " +
                             (c.selected ? "B" : "A");
    a_.app->top.quick_slots_a = {};
    a_.app->top.quick_slots_b = {};
    a_.app->top.quick_slots_a[1] = stored_a;
    a_.app->top.quick_slots_b[1] = stored_b;
    a_.app->shared.radio_state.vfo_b_selected = c.selected;
    frames(1);
    const ItemRect r = item(c.button);
    const float y = c.edge == Edge::Top ? r.min.y + 1.0f : r.max.y - 1.0f;
    click(ImVec2(r.centre().x, y));

    const int index = std::stoi(c.button + 3) - 1;
    const bool in_a = index < 5;
    const TopState& top = a_.app->top;
    const std::optional<QuickSlot>& slot = in_a ? top.quick_slots_a[index] : top.quick_slots_b[index - 5];
    const std::vector<CatCommand> sent = test::drain(a_.ends.commands);
    switch (c.outcome) {
      case Outcome::Stores:
        EXPECT_EQ(slot, (in_a ? QuickSlot{7100000, "LSB"} : QuickSlot{14074000, "USB"})) << what;
        EXPECT_TRUE(sent.empty()) << what;
        break;
      case Outcome::Recalls: {
        const QuickSlot& s = in_a ? stored_a : stored_b;
        const CatCommand frequency =
            in_a ? CatCommand{CatCommand::SetVfoAFreq{s.frequency}} : CatCommand{CatCommand::SetVfoBFreq{s.frequency}};
        EXPECT_EQ(sent, (std::vector<CatCommand>{CatCommand::SetMainMode{s.mode}, frequency})) << what;
        break;
      }
      case Outcome::Nothing:
        EXPECT_TRUE(sent.empty()) << what;
        break;
    }
    // Every other button keeps what it held.
    for (std::size_t i = 0; i < 10; ++i) {
      if (static_cast<int>(i) == index) continue;
      const std::optional<QuickSlot>& other = i < 5 ? top.quick_slots_a[i] : top.quick_slots_b[i - 5];
      const std::optional<QuickSlot> held = i == 1 ? std::optional(stored_a) : i == 6 ? std::optional(stored_b)
                                                                               : std::nullopt;
      EXPECT_EQ(other, held) << what << ", qm_" << i + 1;
    }
  }
}

// The inactive VFO's block keeps its own bottom edge: a click 1 point above the bar switches VFOs.
TEST_F(CentralStack, TheInactiveBlocksBottomEdgeStillSelectsItsVfo) {
  const struct {
    std::uint8_t selected;
    const char* block;
    CatCommand sent;
  } cases[] = {{0, "vfo_b", CatCommand::SelectVfoB{}}, {1, "vfo_a", CatCommand::SelectVfoA{}}};
  for (const auto& c : cases) {
    a_.app->shared.radio_state.vfo_b_selected = c.selected;
    frames(1);
    const ItemRect block = item(c.block);
    const ItemRect label = item(std::string(c.block) + "_label");
    click(ImVec2(label.centre().x, block.max.y - 1.0f));
    EXPECT_EQ(test::drain(a_.ends.commands), std::vector<CatCommand>{c.sent}) << c.block;
    EXPECT_FALSE(a_.app->top.quick_slots_a[0] || a_.app->top.quick_slots_b[0]) << c.block;
  }
}

}  // namespace
}  // namespace rigpanel::ui
