#include "ui/widgets/keyboard_focus.h"

#include <imgui_internal.h>

namespace rigpanel::ui {
namespace {

constexpr float FOCUS_FRAME_WIDTH = 2.0f;

ImU32 focus_colour() { return ImGui::GetColorU32(ImGuiCol_NavHighlight); }

}  // namespace

// ImGui presses an item from the keyboard by activating its nav id.
bool pressed_by_key(bool pressed) {
  const ImGuiContext& g = *GImGui;
  return pressed && g.NavActivateId != 0 && g.NavActivateId == g.LastItemData.ID;
}

void enable_keyboard_navigation(ImGuiIO& io) { io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard; }

bool focus_shown() {
  const ImGuiContext& g = *GImGui;
  return g.NavId != 0 && g.NavId == g.LastItemData.ID && !g.NavDisableHighlight &&
         !g.CurrentWindow->DC.NavHideHighlightOneFrame;
}

bool primary_click(bool pressed, const FrameInput& input) {
  if (pressed_by_key(pressed)) return focus_shown();
  return pressed && !input.gestures.press_consumed;
}

void paint_focus_frame(ImVec2 min, ImVec2 max, float rounding) {
  if (!focus_shown()) return;
  // Inside the control, so a neighbour painted after it never covers the frame.
  const float inset = FOCUS_FRAME_WIDTH * 0.5f;
  ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x + inset, min.y + inset), ImVec2(max.x - inset, max.y - inset),
                                      focus_colour(), rounding, 0, FOCUS_FRAME_WIDTH);
}

void paint_focus_outline(const ImVec2* points, int count) {
  if (!focus_shown()) return;
  ImGui::GetWindowDrawList()->AddPolyline(points, count, focus_colour(), ImDrawFlags_Closed, FOCUS_FRAME_WIDTH);
}

}  // namespace rigpanel::ui
