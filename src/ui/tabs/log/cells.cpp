/*
 * Paints one text cell straight into a draw list. The text is shortened with an ellipsis to the
 * cell's width, placed at the left or right edge, centred in the height and clipped to the cell.
 * draw_cell_text reserves the cell at the cursor and paints into that same rectangle.
 */
#include "ui/tabs/log/cells.h"

#include <algorithm>
#include <string>

#include "ui/widgets/cells.h"

namespace rigpanel::ui::tabs::log {

void paint_cell_text(ImDrawList* list, ImVec2 min, ImVec2 size, std::string_view text, ImFont* font,
                     CellAlign align, ImU32 colour) {
  if (font == nullptr) font = ImGui::GetFont();
  if (text.empty() || font == nullptr) return;
  const float points = font->FontSize * font->Scale;
  const std::string shown = fit_with_ellipsis(text, size.x, font, points);
  const float width = text_width(font, points, shown);
  const float x = align == CellAlign::Right ? min.x + size.x - width : min.x;
  // For example, a 30-high cell with 17-point text starts 6.5 below the cell's top.
  const float y = min.y + (size.y - points) * 0.5f;
  const ImVec4 clip(min.x, min.y, min.x + size.x, min.y + size.y);
  list->AddText(font, points, ImVec2(x, y), colour, shown.data(), shown.data() + shown.size(), 0.0f, &clip);
}

void draw_cell_text(std::string_view text, ImVec2 size, ImFont* font, CellAlign align,
                    std::optional<Color32> colour) {
  size = ImVec2(std::max(1.0f, size.x), std::max(1.0f, size.y));
  const ImVec2 min = ImGui::GetCursorScreenPos();
  ImGui::Dummy(size);
  const ImU32 packed = colour ? to_imgui(*colour) : ImGui::GetColorU32(ImGuiCol_Text);
  paint_cell_text(ImGui::GetWindowDrawList(), min, size, text, font, align, packed);
}

}  // namespace rigpanel::ui::tabs::log
