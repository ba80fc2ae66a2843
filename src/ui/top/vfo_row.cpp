/*
 * Draws the VFO row as two blocks side by side, each starting half of the available width apart.
 * Each block groups a label box (name over mode badge) with the frequency digits, then lays one
 * invisible button over the group's rectangle. The digits' hover and wheel are read while they are
 * drawn, before that button covers them, and come back as an optional tune delta; the block's
 * click comes back separately. The pure helpers below split the frequency into place-valued
 * characters and pick badge colours for the drawing code. Only VFO selection is sent from here;
 * tuning returns to the caller.
 */
#include "ui/top/vfo_row.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/top/style.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/layout.h"
#include "ui/widgets/text.h"

namespace rigpanel::ui {
namespace {

// One block's result this frame: the wheel step over a digit (only ever set on the active block)
// and whether the block was clicked.
struct VfoBlockResponse {
  std::optional<std::int32_t> tune_delta;
  bool clicked = false;
};

// What one block is handed; `id` keys its click area and names its parts for the tests.
struct VfoBlock {
  const char* id;
  const char* label;
  std::string_view mode;
  std::uint32_t hz;
  bool active;
};

// The name over the mode badge, 76 x 58 at the cursor.
void draw_label_box(const VfoBlock& block, const FrameContext& frame) {
  add_space(VFO_SPACE_ABOVE);
  // The Dummy reserves the whole box so layout advances past it; both halves are then painted into
  // its rectangle, split at VFO_LABEL_HALF_HEIGHT.
  ImGui::Dummy(ImVec2(VFO_LABEL_WIDTH, 2.0f * VFO_LABEL_HALF_HEIGHT));
  note_item(std::string(block.id) + "_label");
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 split(min.x + VFO_LABEL_WIDTH, min.y + VFO_LABEL_HALF_HEIGHT);
  const ImVec2 max(split.x, split.y + VFO_LABEL_HALF_HEIGHT);

  const Painter painter(ImGui::GetWindowDrawList());
  painter.rect_filled(min, split, VFO_NAME_FILL, VFO_LABEL_ROUNDING, ImDrawFlags_RoundCornersTop);
  painter.rect_filled(ImVec2(min.x, split.y), max, vfo_badge_colour(block.mode, block.active), VFO_LABEL_ROUNDING,
                      ImDrawFlags_RoundCornersBottom);
  painter.text_centred(font_or_current(frame.fonts, FontFamily::Bold, VFO_NAME_SIZE), VFO_NAME_SIZE, min, split,
                       VFO_NAME_TEXT, block.label);
  painter.text_centred(font_or_current(frame.fonts, FontFamily::Bold, VFO_MODE_SIZE), VFO_MODE_SIZE,
                       ImVec2(min.x, split.y), max, vfo_mode_text_colour(block.mode, block.active), block.mode);
}

// The digits as one text item each, so the pointer tells which digit the wheel is over.
std::optional<std::int32_t> draw_digits(const VfoBlock& block, const FrameContext& frame) {
  add_space(VFO_SPACE_ABOVE);
  ImGui::PushFont(font_or_current(frame.fonts, FontFamily::Vfo, VFO_DIGIT_SIZE));
  // Pushed once for every digit; the pops at the end must mirror this order (colour, then font).
  ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(block.active ? VFO_DIGITS_ACTIVE : VFO_DIGITS_INACTIVE));
  std::optional<std::int32_t> delta;
  const std::vector<VfoChar> chars = vfo_frequency_chars(block.hz);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (i > 0) ImGui::SameLine(0.0f, 0.0f);
    // A one-character range makes each digit its own item, so IsItemHovered below tests that digit
    // alone.
    ImGui::TextUnformatted(&chars[i].c, &chars[i].c + 1);
    note_item(std::string(block.id) + "_char_" + std::to_string(i));
    // Dots have place 0 and the inactive block never tunes, so neither shows the resize cursor.
    if (block.active && chars[i].place > 0 && ImGui::IsItemHovered()) {
      ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
      // A hovered digit with the wheel at rest yields nullopt, leaving the delta empty.
      delta = wheel_tune_delta(chars[i].place, frame.input.snapshot.wheel_y);
    }
  }
  ImGui::PopStyleColor();
  ImGui::PopFont();
  return delta;
}

VfoBlockResponse draw_vfo_block(const VfoBlock& block, const FrameContext& frame) {
  VfoBlockResponse response;
  // Zero spacing makes the parts touch; the only gap is the explicit VFO_LABEL_GAP.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
  // The outer group makes the whole block one item, so the rectangle read after EndGroup spans
  // label and digits.
  ImGui::BeginGroup();
  ImGui::BeginGroup();
  draw_label_box(block, frame);
  ImGui::EndGroup();
  ImGui::SameLine(0.0f, VFO_LABEL_GAP);
  ImGui::BeginGroup();
  response.tune_delta = draw_digits(block, frame);
  ImGui::EndGroup();
  ImGui::EndGroup();
  ImGui::PopStyleVar();

  // The whole block takes clicks; laid over the digits, whose hover was read above.
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  // interact reserves at the cursor, so the cursor goes back to the block's corner and the button
  // gets the group's size.
  ImGui::SetCursorScreenPos(min);
  response.clicked = interact(block.id, ImVec2(max.x - min.x, max.y - min.y), frame.input).clicked;
  paint_focus_frame(min, max);
  return response;
}

}  // namespace

bool vfo_is_active(std::uint8_t vfo_b_selected, Vfo vfo) {
  return vfo_b_selected == (vfo == Vfo::B ? 1 : 0);
}

std::vector<VfoChar> vfo_frequency_chars(std::uint32_t hz) {
  const std::string text = group_thousands(hz);
  std::vector<VfoChar> chars(text.size());
  // u32 has ten digits at most, so the top place (10^9) fits an i32.
  std::int32_t place = 1;
  // Walks from the right: for 14074000 ("14.074.000") the last '0' gets 1, the '4' before the
  // second dot 1000, and the leading '1' 10^7.
  for (std::size_t i = text.size(); i-- > 0;) {
    chars[i].c = text[i];
    if (text[i] == '.') continue;
    chars[i].place = place;
    // The leftmost character skips the multiply, so 4294967295 stops at 10^9 instead of
    // overflowing to 10^10.
    if (i > 0) place *= 10;
  }
  return chars;
}

std::optional<std::int32_t> wheel_tune_delta(std::int32_t place, float wheel_y) {
  if (place <= 0) return std::nullopt;
  if (wheel_y > 0.0f) return place;
  if (wheel_y < 0.0f) return -place;
  return std::nullopt;  // at rest, or NaN
}

Color32 vfo_badge_colour(std::string_view mode, bool active) {
  const Color32 colour = get_mode_color(mode);
  // The inactive block shows the mode's colour darkened by VFO_BADGE_DIM.
  return active ? colour : darken(colour, VFO_BADGE_DIM);
}

Color32 vfo_mode_text_colour(std::string_view mode, bool active) {
  if (!active) return VFO_MODE_TEXT_INACTIVE;
  // FM and FM-N badges take their own text colour; every other mode on the active block gets
  // VFO_MODE_TEXT.
  return mode == "FM" || mode == "FM-N" ? VFO_MODE_TEXT_ON_WHITE : VFO_MODE_TEXT;
}

TuneDeltas draw_vfo_row(const cat::RadioState& state, Sender<cat::CatCommand>& cat_command_tx,
                        const FrameContext& frame) {
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  // Block B starts half the width to the right; at least 1 point, so a zero-width region still
  // separates them.
  const float column = std::max(1.0f, ImGui::GetContentRegionAvail().x * 0.5f);
  const bool a_active = vfo_is_active(state.vfo_b_selected, Vfo::A);
  const bool b_active = vfo_is_active(state.vfo_b_selected, Vfo::B);

  ImGui::BeginGroup();
  const VfoBlockResponse a = draw_vfo_block({"vfo_a", "VFO-A", state.vfo_a_mode, state.vfo_a_hz, a_active}, frame);
  // Back to the row's top y, so B sits level with A wherever A left the cursor.
  ImGui::SetCursorScreenPos(ImVec2(origin.x + column, origin.y));
  const VfoBlockResponse b = draw_vfo_block({"vfo_b", "VFO-B", state.vfo_b_mode, state.vfo_b_hz, b_active}, frame);
  ImGui::EndGroup();

  // A full or closed channel drops the selection; the radio's next report shows what took effect.
  if (!a_active && a.clicked) (void)cat_command_tx.try_send(cat::CatCommand::SelectVfoA{});
  // A click on the block that is already active sends nothing.
  if (!b_active && b.clicked) (void)cat_command_tx.try_send(cat::CatCommand::SelectVfoB{});
  return TuneDeltas{a.tune_delta, b.tune_delta};
}

}  // namespace rigpanel::ui
