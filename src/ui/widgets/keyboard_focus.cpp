#include "ui/widgets/keyboard_focus.h"

#include <imgui_internal.h>

namespace rigpanel::ui {
namespace {

constexpr float FOCUS_FRAME_WIDTH = 2.0f;
constexpr ImGuiID KEYBOARD_OWNER = 0x52504b42u;  // marks our hook among any others

ImU32 focus_colour() { return ImGui::GetColorU32(ImGuiCol_NavHighlight); }

// ImGui keeps a slider that Space activated active until Space or Escape, and an active item keeps
// every other item from the pointer. Ended before the frame's first item, a press anywhere reaches
// its control in the same frame, and the slider sees its hold end.
void end_key_hold_on_press(ImGuiContext* context, ImGuiContextHook*) {
  const ImGuiContext& g = *context;
  if (g.ActiveId == 0 || g.ActiveIdSource != ImGuiInputSource_Nav) return;
  for (const bool pressed : g.IO.MouseClicked) {
    if (pressed) {
      ImGui::ClearActiveID();
      return;
    }
  }
}

}  // namespace

// ImGui presses an item from the keyboard by activating its nav id.
bool pressed_by_key(bool pressed) {
  const ImGuiContext& g = *GImGui;
  return pressed && g.NavActivateId != 0 && g.NavActivateId == g.LastItemData.ID;
}

void enable_keyboard_navigation(ImGuiContext* context) {
  context->IO.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  ImGuiContextHook hook;
  hook.Type = ImGuiContextHookType_NewFramePost;
  hook.Owner = KEYBOARD_OWNER;
  hook.Callback = end_key_hold_on_press;
  ImGui::AddContextHook(context, &hook);
}

bool focus_shown() {
  const ImGuiContext& g = *GImGui;
  return g.NavId != 0 && g.NavId == g.LastItemData.ID && !g.NavDisableHighlight &&
         !g.CurrentWindow->DC.NavHideHighlightOneFrame;
}

bool primary_click(bool pressed, const FrameInput& input) {
  if (pressed_by_key(pressed)) return focus_shown();
  return pressed && !input.gestures.press_consumed;
}

KeyHold key_hold() {
  const ImGuiContext& g = *GImGui;
  const ImGuiID id = g.LastItemData.ID;
  if (id == 0) return {};
  KeyHold hold;
  hold.moved = g.ActiveId == id && g.ActiveIdSource == ImGuiInputSource_Nav && g.ActiveIdHasBeenEditedBefore;
  hold.edited = hold.moved && g.ActiveIdHasBeenEditedThisFrame;
  // ImGui does not keep last frame's source, but a pointer's hold has its button down every frame.
  const bool held_by_keys_before = g.ActiveIdPreviousFrame == id && g.ActiveIdPreviousFrameHasBeenEditedBefore &&
                                   g.IO.MouseDownDurationPrev[0] < 0.0f;
  // A press on the slider itself ends the hold and starts the pointer's in the same frame.
  const bool goes_on = g.ActiveId == id && !g.ActiveIdIsJustActivated;
  hold.ended = held_by_keys_before && !goes_on;
  return hold;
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
