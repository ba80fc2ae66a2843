#include "ui/widgets/group_frame.h"

#include <algorithm>

#include "ui/widgets/paint.h"

namespace rigpanel::ui {

GroupFrame::GroupFrame(GroupBottom bottom) : bottom_(bottom), origin_(ImGui::GetCursorScreenPos()) {
  width_ = std::max(1.0f, ImGui::GetContentRegionAvail().x);
  saved_ = right_edges();
  const float inner_right = origin_.x + GROUP_MARGIN_X + inner_width();
  set_right_edges({inner_right, inner_right});
  // The draw list's own splitter keeps its channels' memory from frame to frame; a splitter of the
  // frame's own would allocate and free them for every group of every frame.
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->ChannelsSplit(2);
  list->ChannelsSetCurrent(1);
  ImGui::SetCursorScreenPos(ImVec2(origin_.x + GROUP_MARGIN_X, origin_.y + GROUP_MARGIN_Y));
  ImGui::BeginGroup();
}

GroupFrame::~GroupFrame() {
  const float last_row = ImGui::GetCursorScreenPos().y - ImGui::GetStyle().ItemSpacing.y;
  ImGui::EndGroup();
  const float end = bottom_ == GroupBottom::Extent ? ImGui::GetItemRectMax().y : last_row;
  const float bottom = end + GROUP_MARGIN_Y;
  set_right_edges(saved_);
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->ChannelsSetCurrent(0);
  Painter(list).rect_filled(origin_, ImVec2(origin_.x + width_, bottom), GROUP_FILL, GROUP_CORNER_RADIUS);
  list->ChannelsMerge();
  ImGui::SetCursorScreenPos(origin_);
  ImGui::Dummy(ImVec2(width_, std::max(1.0f, bottom - origin_.y)));
}

float GroupFrame::inner_width() const { return std::max(1.0f, width_ - 2.0f * GROUP_MARGIN_X); }

}  // namespace rigpanel::ui
