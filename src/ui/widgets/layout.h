#pragma once
// Layout steps shared by the widget helpers and the panels: rows of cells centred vertically,
// placed by explicit x offsets (ImGui 1.86 has no right-to-left layout), and plain vertical space.
#include <imgui.h>

#include <string_view>

#include "ui/widgets/controls.h"
#include "ui/widgets/fonts.h"

namespace rigpanel::ui {

// At least one point each way (NaN included): ImGui 1.86 asserts on zero or negative item sizes.
[[nodiscard]] ImVec2 clamp_size(ImVec2 size);

// `points` of vertical space before the next item, on top of the item spacing. ImGui::Dummy would
// add a second item spacing.
void add_space(float points);

// `family` at `points`, or ImGui's current font when there are no fonts or none is baked yet.
[[nodiscard]] ImFont* font_or_current(const Fonts* fonts, FontFamily family, float points);
[[nodiscard]] inline ImFont* font_or_current(const Fonts& fonts, FontFamily family, float points) {
  return font_or_current(&fonts, family, points);
}

// The widgets' label font: proportional at LABEL_TEXT_SIZE, or the current font before any bake.
[[nodiscard]] ImFont* label_font(const Fonts& fonts);

// A side-panel group's heading at the cursor: proportional at GROUP_HEADING_SIZE in `accent`.
void draw_group_heading(const char* text, const Fonts& fonts, Color32 accent);

// While it lives, ImGui's buttons are filled `fill` idle, hovered and pressed alike: the side panels'
// fills carry meaning, which ImGui's hover and press blues would blur.
class PinnedButtonFill {
 public:
  explicit PinnedButtonFill(Color32 fill);
  ~PinnedButtonFill();
  PinnedButtonFill(const PinnedButtonFill&) = delete;
  PinnedButtonFill& operator=(const PinnedButtonFill&) = delete;
};

// What a label shows: the text before any "##".
[[nodiscard]] std::string_view shown_text(std::string_view label);

// A horizontal row across the available width, at least as high as an interactive widget.
struct Row {
  ImVec2 origin;
  float width = 0.0f;
  float height = 0.0f;

  [[nodiscard]] float right() const { return origin.x + width; }
  // Puts the cursor at `x` points from the row's left, for an item `item_height` high centred in the row.
  void move_to(float x, float item_height) const;
  // A cell that senses nothing, at `x`, centred vertically.
  ItemRect place(float x, ImVec2 size) const;
  // A white label ending at the row's right end.
  void text_right(ImFont* font, std::string_view text) const;
};

Row begin_row(float min_height);
void end_row();

}  // namespace rigpanel::ui
