#pragma once
// Keyboard navigation: arrows move the focus inside a region, Ctrl+Tab between regions, and Space on
// the focused control is its primary click (on a slider it holds it for the arrows until Space or
// Escape). A control acts on a key only while its focus frame is shown, so the painted controls paint
// one themselves; a pointer press always ends what the keys hold, so the keyboard never keeps the
// pointer from the other controls.
#include <imgui.h>

#include "ui/widgets/input.h"

namespace rigpanel::ui {

// Turns ImGui's keyboard navigation on for `context`; the shell does it once for its context.
void enable_keyboard_navigation(ImGuiContext* context);

// The last item holds the keyboard focus and ImGui shows it (it hides it while the pointer is used).
[[nodiscard]] bool focus_shown();

// ImGui's `pressed` for the last item came from the keyboard (Space on the focused item).
[[nodiscard]] bool pressed_by_key(bool pressed);

// Whether ImGui's `pressed` for the last item is its primary click: from the keyboard only while
// its focus is shown; from the pointer unless it ended a long touch.
[[nodiscard]] bool primary_click(bool pressed, const FrameInput& input);

// What the keys do to the last item, a slider that Space holds for the arrows.
struct KeyHold {
  bool moved = false;   // the keys hold it and the arrows have moved it since Space
  bool edited = false;  // ... and moved it in this frame
  bool ended = false;   // a hold in which the arrows moved it ended in this frame
};
[[nodiscard]] KeyHold key_hold();

// The focus frame just inside `min`..`max`, painted when the last item's focus is shown.
void paint_focus_frame(ImVec2 min, ImVec2 max, float rounding = 0.0f);
// The same along a closed outline, for a control of another shape.
void paint_focus_outline(const ImVec2* points, int count);

}  // namespace rigpanel::ui
