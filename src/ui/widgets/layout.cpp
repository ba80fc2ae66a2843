/*
 * Layout helpers: size clamping, font lookup with a fallback to ImGui's current font, scoped
 * button colours, and rows. begin_row opens an ImGui group holding a zero-wide strut of the row's
 * height, and the row's cells are placed by explicit x offsets through move_to, place and
 * text_right. end_row closes the group so the cursor continues below the whole row; begin_row and
 * end_row must pair, with the cells in between.
 */
#include "ui/widgets/layout.h"

#include <algorithm>
#include <cmath>

namespace rigpanel::ui {
namespace {

float at_least_one(float v) { return v >= 1.0f ? v : 1.0f; }  // NaN fails the test: 1

}  // namespace

ImVec2 clamp_size(ImVec2 size) { return ImVec2(at_least_one(size.x), at_least_one(size.y)); }

PinnedButtonFill::PinnedButtonFill(Color32 fill) {
  // Three pushes, matching PopStyleColor(3) in the destructor; a fourth colour needs both changed.
  for (const ImGuiCol c : {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive}) {
    ImGui::PushStyleColor(c, to_imgui(fill));
  }
}

PinnedButtonFill::~PinnedButtonFill() { ImGui::PopStyleColor(3); }

void add_space(float points) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points); }

ImFont* font_or_current(const Fonts* fonts, FontFamily family, float points) {
  // Falls back when there are no fonts or the size has not been baked.
  ImFont* font = fonts != nullptr ? fonts->get(family, points) : nullptr;
  return font != nullptr ? font : ImGui::GetFont();
}

ImFont* label_font(const Fonts& fonts) { return font_or_current(fonts, FontFamily::Proportional, LABEL_TEXT_SIZE); }

void draw_group_heading(const char* text, const Fonts& fonts, Color32 accent) {
  ImGui::PushFont(font_or_current(fonts, FontFamily::Proportional, GROUP_HEADING_SIZE));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(accent));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

std::string_view shown_text(std::string_view label) {
  // "Volume##tx" shows "Volume", "##level" shows nothing, and a label without "##" shows whole.
  const std::size_t hashes = label.find("##");
  return hashes == std::string_view::npos ? label : label.substr(0, hashes);
}

void Row::move_to(float x, float item_height) const {
  // Row height 24 and item 20 put the item 2 points down; a taller item clamps to 0, so it never
  // starts above the row.
  ImGui::SetCursorScreenPos(ImVec2(origin.x + x, origin.y + std::max(0.0f, (height - item_height) * 0.5f)));
}

ItemRect Row::place(float x, ImVec2 size) const {
  size = clamp_size(size);
  move_to(x, size.y);
  ImGui::Dummy(size);
  return {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

void Row::text_right(ImFont* font, std::string_view text) const {
  ImGui::PushFont(font);
  // Measured in the pushed font: text 40 wide in a 200-wide row starts at x 160.
  const float w = ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
  move_to(width - w, ImGui::GetFontSize());
  ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(WHITE));
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

Row begin_row(float min_height) {
  Row row;
  row.origin = ImGui::GetCursorScreenPos();
  row.width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
  // At least the frame height, so a slider or button fits the row.
  row.height = std::max(min_height, ImGui::GetFrameHeight());
  ImGui::BeginGroup();
  // A zero-wide strut makes the row exactly its height, whatever the cells.
  ImGui::Dummy(ImVec2(0.0f, row.height));
  return row;
}

void end_row() { ImGui::EndGroup(); }

}  // namespace rigpanel::ui
