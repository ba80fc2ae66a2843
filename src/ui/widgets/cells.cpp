#include "ui/widgets/cells.h"

#include <algorithm>
#include <cfloat>

namespace rigpanel::ui::tabs::log {
namespace {

constexpr std::string_view ELLIPSIS = "...";

float font_size(ImFont* font) { return font->FontSize * font->Scale; }

float text_width(ImFont* font, float size, std::string_view text) {
  return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// The start of the character that ends before `end`.
std::size_t previous_boundary(std::string_view text, std::size_t end) {
  std::size_t at = end - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

std::string fit_with_ellipsis(std::string_view text, float max_width, ImFont* font, float size) {
  if (text_width(font, size, text) <= max_width) return std::string(text);
  const float room = max_width - text_width(font, size, ELLIPSIS);
  std::size_t end = text.size();
  while (end > 0 && text_width(font, size, text.substr(0, end)) > room) end = previous_boundary(text, end);
  std::string out(text.substr(0, end));
  out.append(ELLIPSIS);
  return out;
}

void paint_cell_text(ImDrawList* list, ImVec2 min, ImVec2 size, std::string_view text, ImFont* font,
                     CellAlign align, ImU32 colour) {
  if (font == nullptr) font = ImGui::GetFont();
  if (text.empty() || font == nullptr) return;
  const float points = font_size(font);
  const std::string shown = fit_with_ellipsis(text, size.x, font, points);
  const float width = text_width(font, points, shown);
  const float x = align == CellAlign::Right ? min.x + size.x - width : min.x;
  const float y = min.y + (size.y - points) * 0.5f;
  const ImVec4 clip(min.x, min.y, min.x + size.x, min.y + size.y);
  list->AddText(font, points, ImVec2(x, y), colour, shown.data(), shown.data() + shown.size(), 0.0f, &clip);
}

void add_vertical_space(float dy) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + dy); }

void draw_cell_text(std::string_view text, ImVec2 size, ImFont* font, CellAlign align,
                    std::optional<Color32> colour) {
  size = ImVec2(std::max(1.0f, size.x), std::max(1.0f, size.y));
  const ImVec2 min = ImGui::GetCursorScreenPos();
  ImGui::Dummy(size);
  const ImU32 packed = colour ? to_imgui(*colour) : ImGui::GetColorU32(ImGuiCol_Text);
  paint_cell_text(ImGui::GetWindowDrawList(), min, size, text, font, align, packed);
}

}  // namespace rigpanel::ui::tabs::log
