/*
 * Implements the shared controls. interact turns an InvisibleButton that senses both mouse buttons
 * into a ButtonResponse and registers its name; painted controls draw over that rectangle and add
 * the focus frame. The meter and search box lay out their parts from the cursor's screen position.
 * The value text, wheel step, button fill and mode colour are pure functions the controls and
 * panels share.
 */
#include "ui/widgets/controls.h"

#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {
namespace {

constexpr float COLORED_BUTTON_HEIGHT = 38.0f;
constexpr float COLORED_BUTTON_ROUNDING = 4.0f;
constexpr float PRESSED_DARKEN = 0.6f;
constexpr float HOVERED_DARKEN = 0.8f;

const ImVec2 METER_LABEL_CELL{40.0f, 15.0f};
constexpr float METER_VALUE_WIDTH = 45.0f;
constexpr float METER_BAR_HEIGHT = 10.0f;
constexpr float METER_ROUNDING = 2.0f;
constexpr float METER_TICK_LENGTH = 4.0f;
constexpr float METER_TICK_WIDTH = 1.0f;
constexpr float METER_SPACE_AFTER = 8.0f;

}  // namespace

ButtonResponse interact(const char* id, ImVec2 size, const FrameInput& input) {
  ButtonResponse r;
  // Both buttons are enabled so a right-button release also reports a press, which read_gestures
  // then sorts out.
  const bool pressed = ImGui::InvisibleButton(id, clamp_size(size),
                                              ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
  r.min = ImGui::GetItemRectMin();
  r.max = ImGui::GetItemRectMax();
  r.hovered = ImGui::IsItemHovered();
  r.held = ImGui::IsItemActive();
  read_gestures(r, pressed, input);
  // Registered under item_name, so "text###id" is found as "id".
  note_item(item_name(id));
  return r;
}

void read_gestures(ButtonResponse& r, bool pressed, const FrameInput& input) {
  if (pressed) {
    // ImGui reports the release of either button, or Space on the focused item; the release that
    // was a secondary one tells the secondary click.
    if (!pressed_by_key(pressed) && ImGui::IsMouseReleased(ImGuiMouseButton_Right)) {
      r.secondary_clicked = true;
    } else {
      r.clicked = primary_click(pressed, input);
    }
  }
  // Read every frame, pressed or not, and only while the item is held.
  r.long_touched = r.held && input.gestures.long_touch;
}

Color32 get_mode_color(std::string_view mode) {
  static constexpr struct {
    std::string_view name;
    Color32 colour;
  } MODE_COLORS[] = {
      {"AM", MODE_AM},         {"AM-N", MODE_AM},       {"FM", MODE_FM},         {"FM-N", MODE_FM},
      {"LSB", MODE_SSB},       {"USB", MODE_SSB},       {"CW-L", MODE_CW},       {"CW-U", MODE_CW},
      {"PSK", MODE_DATA},      {"DATA-L", MODE_DATA},   {"DATA-U", MODE_DATA},   {"DATA-FM", MODE_DATA},
      {"D-FM-N", MODE_DATA},   {"RTTY-L", MODE_DATA},   {"RTTY-U", MODE_DATA},
  };
  for (const auto& entry : MODE_COLORS) {
    // Exact match only: "usb" or any unlisted mode falls through to MODE_OTHER.
    if (entry.name == mode) return entry.colour;
  }
  return MODE_OTHER;
}

Color32 button_fill(Color32 fill, bool hovered, bool held) {
  // Held is checked first, so a button both held and hovered gets the stronger 0.6 darkening.
  if (held) return darken(fill, PRESSED_DARKEN);
  if (hovered) return darken(fill, HOVERED_DARKEN);
  return fill;
}

ButtonResponse draw_colored_button(const char* text, Color32 fill, float width, const FrameInput& input,
                                   const Fonts& fonts) {
  const ButtonResponse r = interact(text, ImVec2(width, COLORED_BUTTON_HEIGHT), input);
  const Painter painter(ImGui::GetWindowDrawList());
  painter.rect_filled(r.min, r.max, button_fill(fill, r.hovered, r.held), COLORED_BUTTON_ROUNDING);
  painter.text_centred(label_font(fonts), LABEL_TEXT_SIZE, r.min, r.max, WHITE, shown_text(text));
  paint_focus_frame(r.min, r.max, COLORED_BUTTON_ROUNDING);
  return r;
}

void draw_horizontal_meter(const char* label, std::string_view value_text, float fraction, const Fonts& fonts) {
  const Row row = begin_row(METER_LABEL_CELL.y);
  const Painter painter(ImGui::GetWindowDrawList());
  ImFont* font = label_font(fonts);

  const ItemRect cell = row.place(0.0f, METER_LABEL_CELL);
  painter.text_centred(font, LABEL_TEXT_SIZE, cell.min, cell.max, WHITE, shown_text(label));

  const float s = ImGui::GetStyle().ItemSpacing.x;
  const float left_x = cell.max.x + s;
  const float rest = row.right() - left_x;
  // The bar takes what is left after the label, a spacing, the value column and another spacing:
  // with 252 points left of the label and spacing 8, it is 252 - 45 - 8 = 199.
  const float bar_width = std::max(1.0f, rest - METER_VALUE_WIDTH - s);
  const ItemRect bar = row.place(left_x - row.origin.x, ImVec2(bar_width, METER_BAR_HEIGHT));
  painter.rect_filled(bar.min, bar.max, METER_TRACK, METER_ROUNDING);

  // NaN fails both comparisons of a clamp; count it as empty.
  const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
  if (f > 0.0f) {
    // Fill length is f times the bar: 0.5 of a 199-point bar fills 99.5 points.
    painter.rect_filled(bar.min, ImVec2(bar.min.x + f * bar_width, bar.max.y), METER_FILL, METER_ROUNDING);
  }
  // Quarter ticks hang METER_TICK_LENGTH points below the bar's bottom edge.
  for (const float at : {0.25f, 0.5f, 0.75f, 1.0f}) {
    const float x = bar.min.x + at * bar_width;
    painter.line(ImVec2(x, bar.max.y), ImVec2(x, bar.max.y + METER_TICK_LENGTH), METER_TICK, METER_TICK_WIDTH);
  }

  row.text_right(font, value_text);
  end_row();
  add_space(METER_SPACE_AFTER);
}

void draw_search_box(ImFont* font, std::string& text, ImVec2 size) {
  size = clamp_size(size);
  ImGui::PushFont(font);
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float font_height = ImGui::GetFontSize();
  ImGui::BeginGroup();

  // Centres the label vertically: a 30-point box and a 13-point font put it 8.5 points down.
  ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + std::max(0.0f, (size.y - font_height) * 0.5f)));
  ImGui::TextUnformatted("Search:");
  ImGui::SameLine();
  const float field_x = ImGui::GetCursorScreenPos().x;

  // The frame padding makes the field exactly as high as the box.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(ImGui::GetStyle().FramePadding.x, std::max(0.0f, (size.y - font_height) * 0.5f)));
  ImGui::SetCursorScreenPos(ImVec2(field_x, origin.y));
  // The field runs from after the label to the box's right edge, at least 1 point wide.
  ImGui::SetNextItemWidth(std::max(1.0f, origin.x + size.x - field_x));
  ImGui::InputText("##search", &text);
  note_item("search");
  ImGui::PopStyleVar();

  ImGui::EndGroup();
  ImGui::PopFont();
}

std::string level_value_text(std::uint8_t value, std::uint8_t max, std::string_view suffix, bool show_percent) {
  unsigned number = value;
  if (show_percent) {
    // max 0 would divide by zero; no caller passes it, and 0% is the honest reading.
    number = max == 0 ? 0u : static_cast<unsigned>(std::round(float(value) / float(max) * 100.0f));
  }
  std::string text = std::to_string(number);
  text.append(suffix);
  return text;
}

std::uint8_t level_wheel_step(std::uint8_t value, float wheel_y, std::uint8_t min, std::uint8_t max) {
  // Zero and NaN fail both comparisons, so the value returns unchanged, even when out of range.
  if (!(wheel_y > 0.0f) && !(wheel_y < 0.0f)) return value;
  int next = value;
  // Computed in int and held at 0 and 255, so no step wraps; the clamp then collapses a max below
  // min to min, and value 0 with min 5, max 100, wheel up gives 1, clamped to 5.
  if (wheel_y > 0.0f) next = value == 255 ? 255 : value + 1;
  if (wheel_y < 0.0f) next = value == 0 ? 0 : value - 1;
  // A value outside the range (the radio's 0 W before its first answer) steps into it.
  return static_cast<std::uint8_t>(std::clamp<int>(next, min, std::max(min, max)));
}

}  // namespace rigpanel::ui
