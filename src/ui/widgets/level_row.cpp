// draw_level_row: a label cell, ImGui's slider with our own rail and handle painted over it, and
// the value text at the row's right end.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/widgets/controls.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {
namespace {

const ImVec2 LABEL_CELL{28.0f, 20.0f};
constexpr float VALUE_WIDTH = 48.0f;
constexpr float MIN_SLIDER_WIDTH = 10.0f;
constexpr float SPACE_AFTER = 3.0f;
constexpr float RAIL_HEIGHT = 6.0f;
constexpr float HANDLE_OUTLINE_WIDTH = 1.0f;
// ImGui's slider keeps its grab this far inside the frame (style.GrabPadding is internal).
constexpr float GRAB_PADDING = 2.0f;
// A hold the arrows moved stays a drag up to the first frame more than this after their last move,
// longer than a caller's send throttle, so the settled level goes out however seldom frames come;
// then it rests, and only its end sends again.
constexpr std::uint32_t KEY_SETTLE_MS = 500;

// Where ImGui's own slider puts the grab's centre for `v`, so the painted handle sits under the pointer.
float handle_x(const ItemRect& frame, int v, int lo, int hi) {
  const float slider = std::max(1.0f, frame.max.x - frame.min.x - 2.0f * GRAB_PADDING);
  const int range = hi - lo;
  const float grab = std::min(slider, std::max(slider / float(range + 1), ImGui::GetStyle().GrabMinSize));
  const float t = range > 0 ? float(std::clamp(v, lo, hi) - lo) / float(range) : 0.0f;
  return frame.min.x + GRAB_PADDING + grab * 0.5f + t * (slider - grab);
}

void paint_slider(const ItemRect& frame, int v, int lo, int hi, bool lit) {
  const Painter painter(ImGui::GetWindowDrawList());
  const float cy = (frame.min.y + frame.max.y) * 0.5f;
  const float x = handle_x(frame, v, lo, hi);
  const float rail_r = RAIL_HEIGHT * 0.5f;
  painter.rect_filled(ImVec2(frame.min.x, cy - rail_r), ImVec2(frame.max.x, cy + rail_r), LEVEL_RAIL, rail_r);
  painter.rect_filled(ImVec2(frame.min.x, cy - rail_r), ImVec2(std::max(frame.min.x + 1.0f, x), cy + rail_r),
                      LEVEL_FILL, rail_r);
  const float radius = std::max(1.0f, (frame.max.y - frame.min.y) * 0.5f - 1.5f);
  const ImVec4 lit_fill = ImGui::GetStyleColorVec4(ImGuiCol_SliderGrabActive);
  const Color32 fill = lit ? Color32{static_cast<std::uint8_t>(lit_fill.x * 255.0f + 0.5f),
                                     static_cast<std::uint8_t>(lit_fill.y * 255.0f + 0.5f),
                                     static_cast<std::uint8_t>(lit_fill.z * 255.0f + 0.5f), 255}
                           : LEVEL_RAIL;
  painter.circle_filled(ImVec2(x, cy), radius, fill);
  painter.circle(ImVec2(x, cy), radius, lit ? LEVEL_HANDLE_OUTLINE_ACTIVE : LEVEL_HANDLE_OUTLINE,
                 HANDLE_OUTLINE_WIDTH);
}

}  // namespace

LevelChange draw_level_row(const char* label, std::uint8_t& value, std::uint8_t min, std::uint8_t max,
                           std::string_view suffix, bool show_percent, const FrameInput& input,
                           const Fonts& fonts) {
  // The text shows the value the row began with: a slider change shows in the next frame.
  const std::string value_text = level_value_text(value, max, suffix, show_percent);
  const std::uint8_t hi = std::max(min, max);
  ImFont* font = label_font(fonts);
  const ImGuiStyle& style = ImGui::GetStyle();

  ImGui::PushID(label);
  const Row row = begin_row(LABEL_CELL.y);
  const Painter painter(ImGui::GetWindowDrawList());
  const ItemRect cell = row.place(0.0f, LABEL_CELL);
  painter.text_centred(font, LABEL_TEXT_SIZE, cell.min, cell.max, WHITE, shown_text(label));

  const float s = style.ItemSpacing.x;
  const float slider_x = cell.max.x - row.origin.x + s;
  const float rest = row.width - slider_x;
  const float slider_width = std::max(MIN_SLIDER_WIDTH, rest - VALUE_WIDTH - s);

  // ImGui's slider does the behaviour (activation, dragging, value from the pointer); its own
  // frame and grab are made invisible and ours is painted over them.
  std::uint8_t copy = value;
  row.move_to(slider_x, ImGui::GetFrameHeight());
  ImGui::SetNextItemWidth(slider_width);
  for (const ImGuiCol c : {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive, ImGuiCol_SliderGrab,
                           ImGuiCol_SliderGrabActive}) {
    ImGui::PushStyleColor(c, IM_COL32(0, 0, 0, 0));
  }
  ImGui::SliderScalar("##level", ImGuiDataType_U8, &copy, &min, &hi, "", ImGuiSliderFlags_NoInput);
  ImGui::PopStyleColor(5);
  const ItemRect frame{ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
  const bool hovered = ImGui::IsItemHovered();
  const bool active = ImGui::IsItemActive();
  const bool deactivated = ImGui::IsItemDeactivated();
  const KeyHold keys = key_hold();
  note_item(item_name(label));

  // A press is a drag once the pointer has moved past ImGui's drag threshold; a click without
  // one changes nothing. Held by the keys, the slider is a drag while the arrows move it and until
  // the settled level has had its chance to go out (KEY_SETTLE_MS).
  const ImGuiIO& io = ImGui::GetIO();
  const bool travelled = io.MouseDragMaxDistanceSqr[0] >= io.MouseDragThreshold * io.MouseDragThreshold;
  const bool pointer_held_before = io.MouseDownDurationPrev[0] >= 0.0f;
  LevelChange result = LevelChange::None;
  ImGuiStorage& storage = *ImGui::GetStateStorage();
  const ImGuiID moved_at = ImGui::GetID("##keys-moved-at");
  const ImGuiID settling = ImGui::GetID("##keys-settling");
  // The frame's instant in milliseconds modulo 2^32: only differences of a few seconds are read.
  const auto now_ms = static_cast<std::uint32_t>(input.snapshot.time_ms);
  if (keys.edited) {
    storage.SetInt(moved_at, static_cast<int>(now_ms));
    storage.SetBool(settling, true);
  }
  const bool keys_drag = keys.moved && storage.GetBool(settling);
  if (keys_drag && now_ms - static_cast<std::uint32_t>(storage.GetInt(moved_at)) > KEY_SETTLE_MS) {
    storage.SetBool(settling, false);
  }
  if ((active && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) || keys_drag) result = LevelChange::Dragging;
  // The drag distance stays from the last press, so it commits only the pointer's own hold.
  if (deactivated && pointer_held_before && travelled) result = LevelChange::Committed;
  if (keys.ended) {
    copy = value;  // a press on the slider itself has already moved the copy to the pointer
    result = LevelChange::Committed;
  }
  if (hovered && (input.snapshot.wheel_y > 0.0f || input.snapshot.wheel_y < 0.0f)) {
    copy = level_wheel_step(copy, input.snapshot.wheel_y, min, hi);
    result = LevelChange::Committed;
  }

  const int shown = result == LevelChange::None ? value : copy;
  paint_slider(frame, shown, min, hi, hovered || active);

  row.text_right(font, value_text);
  end_row();
  add_space(SPACE_AFTER);
  ImGui::PopID();

  if (result != LevelChange::None) value = copy;
  return result;
}

}  // namespace rigpanel::ui
