/*
 * Paints a two-line value button over interact's response and turns a button's gestures or wheel
 * into a cycling step.
 */
#include "ui/widgets/value_button.h"

#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {

ButtonResponse draw_value_button(const char* label, std::string_view value, float width, Color32 accent,
                                 const FrameInput& input, const Fonts& fonts) {
  const ButtonResponse r = interact(label, ImVec2(width, VALUE_BUTTON_HEIGHT), input);
  const Painter painter(ImGui::GetWindowDrawList());
  painter.rect_filled(r.min, r.max, painted_button_fill(r.hovered, r.held), PANEL_BUTTON_ROUNDING);

  ImFont* font = label_font(fonts);
  const float cx = (r.min.x + r.max.x) * 0.5f;
  const float cy = (r.min.y + r.max.y) * 0.5f;
  // Each anchor is one point on the vertical centre line, passed as both min and max, so
  // text_centred centres its text on that point: the label 8 above, the value 6 below.
  const ImVec2 label_at(cx, cy + VALUE_BUTTON_LABEL_DY);
  const ImVec2 value_at(cx, cy + VALUE_BUTTON_VALUE_DY);
  painter.text_centred(font, LABEL_TEXT_SIZE, label_at, label_at, PANEL_TEXT, shown_text(label));
  painter.text_centred(font, LABEL_TEXT_SIZE, value_at, value_at, accent, value);
  paint_focus_frame(r.min, r.max, PANEL_BUTTON_ROUNDING);
  return r;
}

int cycle_step(const ButtonResponse& response, const FrameInput& input) {
  // A click wins over a wheel turn in the same frame; the wheel counts only while the pointer is
  // over the button.
  if (response.clicked) return 1;
  if (response.secondary_clicked || response.long_touched) return -1;
  if (response.hovered) {
    if (input.snapshot.wheel_y > 0.0f) return 1;
    if (input.snapshot.wheel_y < 0.0f) return -1;
  }
  return 0;
}

}  // namespace rigpanel::ui
