#pragma once
// The panel's recurring controls, shaped like ImGui widgets: they draw at the cursor of the current
// window, keep no state of their own and report what the operator did through their result or the
// value they are handed. Everything sent to the radio is sent by their callers.
//
// Labels follow ImGui's rule: "text###id" shows "text" and keys the widget (and its name in an
// ItemRegistry) by "id", so a changing text keeps one widget; text without "###" is its own id.
#include <imgui.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ui/widgets/fonts.h"
#include "ui/widgets/input.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

// ---- Behaviour of a sensing rectangle ---------------------------------------------------------

struct ButtonResponse {
  bool clicked = false;  // primary press and release on it, or Space while its focus is shown; never the
                         // release of a long touch
  bool secondary_clicked = false;  // secondary press and release on it
  bool long_touched = false;       // a touch held on it for LONG_TOUCH_MS, in the frame it fired
  bool hovered = false;
  bool held = false;  // a pointer button went down on it and is still down
  ImVec2 min;
  ImVec2 max;
};

// Reserves `size` (clamped to at least one point each way) at the cursor as an ImGui item that
// senses both buttons, and reads its behaviour for this frame.
ButtonResponse interact(const char* id, ImVec2 size, const FrameInput& input);
// Fills in the gestures of `r` (whose `held` is already read) from ImGui's press of this frame; the
// last item is the one pressed. Painted controls paint their focus frame (paint_focus_frame).
void read_gestures(ButtonResponse& r, bool pressed, const FrameInput& input);

// ---- The five helpers -------------------------------------------------------------------------

enum class LevelChange : std::uint8_t { None = 0, Dragging = 1, Committed = 2 };

// A labelled slider row over min..max. `value` is written only when the result is not None.
// The value text ("50%", "100W", "37") shows the value the row started the frame with. Its window
// needs ImGuiWindowFlags_NoScrollWithMouse, or a scrolling window takes the wheel first.
LevelChange draw_level_row(const char* label, std::uint8_t& value, std::uint8_t min, std::uint8_t max,
                           std::string_view suffix, bool show_percent, const FrameInput& input,
                           const Fonts& fonts);

// The colour that stands for a mode name (exact, case-sensitive).
[[nodiscard]] Color32 get_mode_color(std::string_view mode);

// A painted push button `width` x 38 points; darker and partly transparent while hovered or held.
ButtonResponse draw_colored_button(const char* text, Color32 fill, float width, const FrameInput& input,
                                   const Fonts& fonts);

// A labelled bar meter row; `fraction` is clamped to 0..1 (NaN counts as 0).
void draw_horizontal_meter(const char* label, std::string_view value_text, float fraction, const Fonts& fonts);

// "Search:" and a one-line text field bound to `text`, both in `font`, filling a box of `size`
// at the cursor. Edits show as changes of `text`. Its id is "search": PushID around a second one.
void draw_search_box(ImFont* font, std::string& text, ImVec2 size);

// ---- Pure parts, for the panels and the tests ---------------------------------------------------

// The level row's number: the value, or its share of `max` in whole percent (halves away from zero).
[[nodiscard]] std::string level_value_text(std::uint8_t value, std::uint8_t max, std::string_view suffix,
                                           bool show_percent);
// One wheel step from `value`, up for a positive delta, kept inside min..max.
[[nodiscard]] std::uint8_t level_wheel_step(std::uint8_t value, float wheel_y, std::uint8_t min, std::uint8_t max);
// The fill of a painted button: darkened by 0.6 while held, 0.8 while hovered.
[[nodiscard]] Color32 button_fill(Color32 fill, bool hovered, bool held);

// ---- Names of controls for the headless tests -------------------------------------------------

struct ItemRect {
  ImVec2 min;
  ImVec2 max;
  [[nodiscard]] ImVec2 centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

// Where a test learns the rectangles of named controls. Attached to one ImGui context through a
// context hook (so no global holds it); cleared at every NewFrame. Without one, note_item does nothing.
class ItemRegistry {
 public:
  ItemRegistry() = default;
  ItemRegistry(const ItemRegistry&) = delete;
  ItemRegistry& operator=(const ItemRegistry&) = delete;
  ~ItemRegistry();

  void attach(ImGuiContext* context);
  void detach();

  void record(std::string_view name, ImVec2 min, ImVec2 max, ImGuiID id = 0);
  [[nodiscard]] std::optional<ItemRect> find(std::string_view name) const;
  // The ImGui id of the item recorded under `name`, 0 for one that takes no input.
  [[nodiscard]] ImGuiID find_id(std::string_view name) const;
  [[nodiscard]] const std::map<std::string, ItemRect, std::less<>>& items() const { return rects_; }

 private:
  ImGuiContext* context_ = nullptr;
  unsigned int hook_id_ = 0;
  std::map<std::string, ItemRect, std::less<>> rects_;
  std::map<std::string, ImGuiID, std::less<>> ids_;
};

// Records the last ImGui item's rectangle under `name` when a registry listens on this context.
void note_item(std::string_view name);
// The registry name of a label: the part after "###", else the label.
[[nodiscard]] std::string_view item_name(std::string_view label);

}  // namespace rigpanel::ui
