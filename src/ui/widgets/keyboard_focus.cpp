#include "ui/widgets/keyboard_focus.h"

#include "ui/widgets/imgui_access.h"

namespace rigpanel::ui {
namespace {

constexpr float FOCUS_FRAME_WIDTH = 2.0f;
constexpr ImGuiID KEYBOARD_OWNER = 0x52504b42u;  // marks our hook among any others

ImU32 focus_colour() { return ImGui::GetColorU32(ImGuiCol_NavHighlight); }

// ImGui keeps a slider that Space activated active until Space or Escape, and an active item keeps
// every other item from the pointer. Ended before the frame's first item, a press anywhere reaches
// its control in the same frame, and the slider sees its hold end. Hooks run in the context's own
// NewFrame, so it is the current one.
void end_key_hold_on_press(ImGuiContext* context, ImGuiContextHook*) {
  const ItemState s = item_state();
  if (s.active == 0 || !s.active_by_keys) return;
  for (const bool pressed : context_io(context).MouseClicked) {
    if (pressed) {
      clear_active_id();
      return;
    }
  }
}

}  // namespace

// ImGui presses an item from the keyboard by activating its nav id.
bool pressed_by_key(bool pressed) {
  const ItemState s = item_state();
  return pressed && s.nav_activated != 0 && s.nav_activated == s.last_item;
}

void enable_keyboard_navigation(ImGuiContext* context) {
  context_io(context).ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  add_hook(context, HookPoint::AfterNewFrame, KEYBOARD_OWNER, end_key_hold_on_press, nullptr);
}

bool focus_shown() {
  const ItemState s = item_state();
  return s.nav_focus != 0 && s.nav_focus == s.last_item && !s.focus_hidden && !s.focus_hidden_in_window;
}

bool primary_click(bool pressed, const FrameInput& input) {
  if (pressed_by_key(pressed)) return focus_shown();
  return pressed && !input.gestures.press_consumed;
}

KeyHold key_hold() {
  const ItemState s = item_state();
  const ImGuiID id = s.last_item;
  if (id == 0) return {};
  KeyHold hold;
  hold.moved = s.active == id && s.active_by_keys && s.active_edited_before;
  hold.edited = hold.moved && s.active_edited_this_frame;
  // ImGui does not keep last frame's source, but a pointer's hold has its button down every frame.
  const bool held_by_keys_before = s.active_last_frame == id && s.active_last_frame_edited_before &&
                                   ImGui::GetIO().MouseDownDurationPrev[0] < 0.0f;
  // A press on the slider itself ends the hold and starts the pointer's in the same frame.
  const bool goes_on = s.active == id && !s.active_just_activated;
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
