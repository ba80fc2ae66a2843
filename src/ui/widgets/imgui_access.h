#pragma once
// The few pieces of ImGui 1.86's own state and item machinery that the program uses, which only
// its internal header declares. They stay behind these functions, so the rest of the program
// builds on the public API and an ImGui upgrade that moves the internals touches one file.
#include <imgui.h>

struct ImGuiContextHook;  // ImGui's; opaque outside imgui_access.cpp

namespace rigpanel::ui {

// ---- Items ------------------------------------------------------------------------------------

// ImGui's view of the last item and of the keyboard focus in this frame.
struct ItemState {
  ImGuiID last_item = 0;      // the last item's id, 0 for one without
  ImGuiID nav_focus = 0;      // the item holding the keyboard focus
  ImGuiID nav_activated = 0;  // the item the keyboard presses in this frame
  bool focus_hidden = false;  // ImGui hides the focus frame while the pointer is used
  bool focus_hidden_in_window = false;  // ... or the current window hides it for one frame
  ImGuiID active = 0;         // the item a button or a key holds
  bool active_by_keys = false;
  bool active_just_activated = false;
  bool active_edited_before = false;      // edited since it became active
  bool active_edited_this_frame = false;
  ImGuiID active_last_frame = 0;
  bool active_last_frame_edited_before = false;
};
[[nodiscard]] ItemState item_state();

// Lets go of the active item, as a press elsewhere would.
void clear_active_id();

// Adds `min`..`max` as an item with `id`; false when it is clipped away. A hover-only item passes
// `navigable` false, so the keyboard focus passes it by.
bool add_item(ImVec2 min, ImVec2 max, ImGuiID id, bool navigable = true);
// ImGui's button behaviour for the item just added; true on its press.
bool button_behavior(ImVec2 min, ImVec2 max, ImGuiID id, bool& hovered, bool& held, ImGuiButtonFlags flags);
// Whether the item just added may take the hover this frame.
[[nodiscard]] bool item_hoverable(ImVec2 min, ImVec2 max, ImGuiID id);

// ---- Windows ----------------------------------------------------------------------------------

// The right edges of the current window's work rectangle and content region, which widgets that
// fill "the available width" stop at.
struct RightEdges {
  float work = 0.0f;
  float content = 0.0f;
};
[[nodiscard]] RightEdges right_edges();
void set_right_edges(RightEdges edges);

[[nodiscard]] ImGuiID current_window_id();
[[nodiscard]] bool window_exists(ImGuiID window);
// Moves a scroll target that waits for the window's next Begin (a wheel turn since last frame) by
// `dy`; false when none waits.
bool shift_scroll_target(ImGuiID window, float dy);
// The vertical scroll offset of the next window begun, as SetNextWindowPos does for its place.
void set_next_window_scroll_y(float y);

// ---- Contexts and their hooks -----------------------------------------------------------------

// The IO of `context`, current or not.
[[nodiscard]] ImGuiIO& context_io(ImGuiContext* context);

enum class HookPoint { BeforeNewFrame, AfterNewFrame };
using HookCallback = void (*)(ImGuiContext* context, ImGuiContextHook* hook);

// A callback at `point` of every NewFrame of `context`, marked by `owner`; returns its hook id.
ImGuiID add_hook(ImGuiContext* context, HookPoint point, ImGuiID owner, HookCallback callback, void* user_data);
void remove_hook(ImGuiContext* context, ImGuiID hook_id);
[[nodiscard]] void* hook_user_data(const ImGuiContextHook* hook);
// Calls `visit(user_data, arg)` for each hook of `owner` at `point` of the current context.
void visit_hooks(HookPoint point, ImGuiID owner, void (*visit)(void* user_data, void* arg), void* arg);

}  // namespace rigpanel::ui
