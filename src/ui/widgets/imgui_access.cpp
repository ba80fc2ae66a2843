/*
 * Keeps ImGui's internal state behind plain functions. item_state copies the current context's
 * last-item, keyboard-focus and active-item fields into one ItemState value, so later items in the
 * frame do not change it. The item functions turn two corners into an ImRect for ImGui's internal
 * item calls. The window functions read or overwrite fields of the current window, and the hook
 * functions add, remove and walk context hooks, matched by owner and hook point.
 */
#include "ui/widgets/imgui_access.h"

#include <imgui_internal.h>

#include <cfloat>

namespace rigpanel::ui {
namespace {

// BeforeNewFrame maps to NewFramePre and anything else to NewFramePost; add_hook and visit_hooks
// both use this, so a visit finds exactly the hooks added at the same point.
ImGuiContextHookType hook_type(HookPoint point) {
  return point == HookPoint::BeforeNewFrame ? ImGuiContextHookType_NewFramePre : ImGuiContextHookType_NewFramePost;
}

}  // namespace

// ---- Items ------------------------------------------------------------------------------------

ItemState item_state() {
  // Dereferences GImGui, so a context must be current.
  const ImGuiContext& g = *GImGui;
  ItemState s;
  s.last_item = g.LastItemData.ID;
  s.nav_focus = g.NavId;
  s.nav_activated = g.NavActivateId;
  s.focus_hidden = g.NavDisableHighlight;
  // Outside any window CurrentWindow is null and this reads false.
  s.focus_hidden_in_window = g.CurrentWindow != nullptr && g.CurrentWindow->DC.NavHideHighlightOneFrame;
  s.active = g.ActiveId;
  s.active_by_keys = g.ActiveIdSource == ImGuiInputSource_Nav;
  s.active_just_activated = g.ActiveIdIsJustActivated;
  s.active_edited_before = g.ActiveIdHasBeenEditedBefore;
  s.active_edited_this_frame = g.ActiveIdHasBeenEditedThisFrame;
  s.active_last_frame = g.ActiveIdPreviousFrame;
  s.active_last_frame_edited_before = g.ActiveIdPreviousFrameHasBeenEditedBefore;
  return s;
}

void clear_active_id() { ImGui::ClearActiveID(); }

bool add_item(ImVec2 min, ImVec2 max, ImGuiID id, bool navigable) {
  // A non-navigable item gets ImGuiItemFlags_NoNav, so keyboard navigation skips it.
  return ImGui::ItemAdd(ImRect(min, max), id, nullptr, navigable ? ImGuiItemFlags_None : ImGuiItemFlags_NoNav);
}

bool button_behavior(ImVec2 min, ImVec2 max, ImGuiID id, bool& hovered, bool& held, ImGuiButtonFlags flags) {
  return ImGui::ButtonBehavior(ImRect(min, max), id, &hovered, &held, flags);
}

bool item_hoverable(ImVec2 min, ImVec2 max, ImGuiID id) { return ImGui::ItemHoverable(ImRect(min, max), id); }

// ---- Windows ----------------------------------------------------------------------------------

RightEdges right_edges() {
  const ImGuiWindow* window = ImGui::GetCurrentWindow();
  // Only the right x is read, and later written, so the left edges stay; callers must restore the
  // saved edges afterwards.
  return {window->WorkRect.Max.x, window->ContentRegionRect.Max.x};
}

void set_right_edges(RightEdges edges) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  window->WorkRect.Max.x = edges.work;
  window->ContentRegionRect.Max.x = edges.content;
}

ImGuiID current_window_id() { return ImGui::GetCurrentWindow()->ID; }

// Id 0 counts as no window without a lookup.
bool window_exists(ImGuiID window) { return window != 0 && ImGui::FindWindowByID(window) != nullptr; }

bool shift_scroll_target(ImGuiID window, float dy) {
  ImGuiWindow* w = window != 0 ? ImGui::FindWindowByID(window) : nullptr;
  // FLT_MAX in ScrollTarget.y means no target is pending, and the negated test also rejects NaN; a
  // pending 120 with dy -30 becomes 90.
  if (w == nullptr || !(w->ScrollTarget.y < FLT_MAX)) return false;
  w->ScrollTarget.y += dy;
  return true;
}

// The negative x leaves the horizontal scroll unchanged.
void set_next_window_scroll_y(float y) { ImGui::SetNextWindowScroll(ImVec2(-1.0f, y)); }

// ---- Contexts and their hooks -----------------------------------------------------------------

ImGuiIO& context_io(ImGuiContext* context) { return context->IO; }

ImGuiID add_hook(ImGuiContext* context, HookPoint point, ImGuiID owner, HookCallback callback, void* user_data) {
  ImGuiContextHook hook;
  hook.Type = hook_type(point);
  hook.Owner = owner;
  hook.Callback = callback;
  hook.UserData = user_data;
  // The returned id is what remove_hook takes; user_data is stored as given, not owned.
  return ImGui::AddContextHook(context, &hook);
}

void remove_hook(ImGuiContext* context, ImGuiID hook_id) { ImGui::RemoveContextHook(context, hook_id); }

void* hook_user_data(const ImGuiContextHook* hook) { return hook->UserData; }

void visit_hooks(HookPoint point, ImGuiID owner, void (*visit)(void* user_data, void* arg), void* arg) {
  ImGuiContext* g = ImGui::GetCurrentContext();
  // With no current context nothing is visited.
  if (g == nullptr) return;
  const ImGuiContextHookType type = hook_type(point);
  // The loop walks the hook vector in place, so `visit` must not add or remove hooks of this
  // context.
  for (const ImGuiContextHook& hook : g->Hooks) {
    if (hook.Owner == owner && hook.Type == type) visit(hook.UserData, arg);
  }
}

}  // namespace rigpanel::ui
