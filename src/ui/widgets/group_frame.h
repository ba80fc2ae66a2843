#pragma once
// The side panels' framed group: a filled, rounded frame across the available width, its contents
// inset by the group margins, the frame as high as its contents.
#include <imgui.h>

#include <cstdint>

#include "ui/widgets/imgui_access.h"

namespace rigpanel::ui {

// Where the contents end, above the frame's bottom margin. The two differ when the contents end in
// plain vertical space (add_space): ImGui's extent counts it with the item spacing before it.
enum class GroupBottom : std::uint8_t {
  Extent,   // the lowest point ImGui's group reaches (the left panel's frames)
  LastRow,  // the last row's bottom: the cursor less one item spacing (the right panel's frames)
};

// While it lives, the contents are laid out inside the frame's margins; it fills the frame and
// reserves its rectangle when it ends. ImGui 1.86 has no right margin for a group, so the frame
// narrows the window's layout rectangle while it is open (as a table cell does): widgets that fill
// "the available width" stop at the inner right edge. The fill goes on a channel behind the
// contents, as its height is known only at the end; frames do not nest.
class GroupFrame {
 public:
  explicit GroupFrame(GroupBottom bottom);
  ~GroupFrame();
  GroupFrame(const GroupFrame&) = delete;
  GroupFrame& operator=(const GroupFrame&) = delete;

  // The width between the left and right margins, at least one point.
  [[nodiscard]] float inner_width() const;

 private:
  GroupBottom bottom_;
  ImVec2 origin_;
  float width_ = 1.0f;
  RightEdges saved_;
};

}  // namespace rigpanel::ui
