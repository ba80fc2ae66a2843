#include "ui/widgets/group_frame.h"

#include <gtest/gtest.h>

#include "support/ui/harness.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {
namespace {

using test::UiHarness;

constexpr float ROW_HEIGHT = 20.0f;
constexpr float exact = 0.01f;  // painted edges carry no anti-aliasing error

// A frame around one row, then an item below it. Plain space after the last row counts in the
// extent with the item spacing before it, and not at all in the last row's bottom: each panel's
// frames keep the edge they were drawn with.
TEST(GroupFrame, FillsTheAvailableWidthAndEndsBelowItsContentsByTheMargin) {
  const struct {
    GroupBottom bottom;
    float space_after;      // add_space after the row
    bool spacing_in_extent;  // the item spacing before that space counts
  } cases[] = {
      {GroupBottom::Extent, 0.0f, false},
      {GroupBottom::LastRow, 0.0f, false},
      {GroupBottom::Extent, 3.0f, true},
      {GroupBottom::LastRow, 3.0f, false},
  };
  for (const auto& c : cases) {
    UiHarness h;
    ImVec2 origin;
    float avail = 0.0f;
    float inner = 0.0f;
    ItemRect row;
    ImVec2 next;
    h.frame([&] {
      origin = ImGui::GetCursorScreenPos();
      avail = ImGui::GetContentRegionAvail().x;
      {
        const GroupFrame frame(c.bottom);
        inner = frame.inner_width();
        ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, ROW_HEIGHT));
        row = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
        if (c.space_after > 0.0f) add_space(c.space_after);
      }
      next = ImGui::GetCursorScreenPos();
    });
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const float bottom =
        origin.y + GROUP_MARGIN_Y + ROW_HEIGHT + c.space_after + (c.spacing_in_extent ? spacing : 0.0f) + GROUP_MARGIN_Y;

    // The contents sit inside the margins; what fills the available width stops at the right one.
    EXPECT_NEAR(inner, avail - 2.0f * GROUP_MARGIN_X, exact);
    EXPECT_NEAR(row.min.x, origin.x + GROUP_MARGIN_X, exact);
    EXPECT_NEAR(row.min.y, origin.y + GROUP_MARGIN_Y, exact);
    EXPECT_NEAR(row.max.x, origin.x + avail - GROUP_MARGIN_X, exact);

    const auto fill = test::painted_bounds(h.draw_data(), test::packed(GROUP_FILL));
    ASSERT_TRUE(fill);
    EXPECT_NEAR(fill->min.x, origin.x, exact);
    EXPECT_NEAR(fill->min.y, origin.y, exact);
    EXPECT_NEAR(fill->max.x, origin.x + avail, exact);
    EXPECT_NEAR(fill->max.y, bottom, exact) << int(c.bottom) << " " << c.space_after;
    // The frame is one item: the next one follows it by the item spacing.
    EXPECT_NEAR(next.y, bottom + spacing, exact);
    EXPECT_NEAR(next.x, origin.x, exact);
  }
}

}  // namespace
}  // namespace rigpanel::ui
