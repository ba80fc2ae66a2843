// The table of the page's contacts: a header of sortable titles, a separator and the lines.
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "ui/tabs/log/style.h"
#include "ui/tabs/log/table.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/keyboard_focus.h"

namespace rigpanel::ui::tabs::log {
namespace {

// Titles at the column positions; a click on one changes the sort after all are drawn.
void draw_header(const std::array<LogColumn, LOG_COLUMN_COUNT>& columns, float width, std::string& sort_column,
                 bool& sort_ascending, ImFont* font) {
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 strip = ImGui::GetCursorScreenPos();
  // The click is held until every title is drawn, so all titles of this frame use the same sort
  // for their colour.
  std::optional<std::string_view> clicked;
  float x = strip.x;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const LogColumn& column = columns[i];
    const ImVec2 size(std::max(1.0f, column.width), LOG_HEADER_HEIGHT);
    ImGui::SetCursorScreenPos(ImVec2(x, strip.y));
    // Every title button has the id "##title", so the column index keeps their ids apart.
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::InvisibleButton("##title", size)) clicked = column.title;
    ImGui::PopID();
    note_item(std::string("log_title_").append(column.title));
    // The title of the current sort column is drawn in HIGHLIGHT.
    const Color32 colour = column.title == sort_column ? HIGHLIGHT : TABLE_TITLE;
    paint_cell_text(list, ImVec2(x, strip.y), size, column.title, font, column.align, to_imgui(colour));
    paint_focus_frame(ImVec2(x, strip.y), ImVec2(x + size.x, strip.y + size.y));
    // The same width-plus-gap step that log_column_left sums, so titles line up with the style's
    // column positions.
    x += column.width + LOG_COLUMN_GAP;
  }
  if (clicked) click_sort_title(*clicked, sort_column, sort_ascending);

  // The separator is centred on the header's bottom edge: the top plus 30 less half a point.
  const float line_y = strip.y + LOG_HEADER_HEIGHT - LOG_HEADER_LINE_WIDTH * 0.5f;
  list->AddLine(ImVec2(strip.x, line_y), ImVec2(strip.x + width, line_y), to_imgui(LOG_SEPARATOR),
                LOG_HEADER_LINE_WIDTH);
  // Back at the strip's start, a spacer reserves the header's area, and the cursor then moves 2
  // points below it for the lines.
  ImGui::SetCursorScreenPos(strip);
  ImGui::Dummy(ImVec2(width, LOG_HEADER_HEIGHT));
  ImGui::SetCursorScreenPos(ImVec2(strip.x, strip.y + LOG_HEADER_HEIGHT + LOG_SPACE_BELOW_HEADER));
}

void draw_line(const std::array<LogColumn, LOG_COLUMN_COUNT>& columns, float width, std::size_t index,
               const logbook::QsoRecord& record, ImFont* font) {
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 min = ImGui::GetCursorScreenPos();
  // The line's spacer spans the full width, so hovering anywhere on the line outlines it.
  const ImVec2 max(min.x + width, min.y + LOG_LINE_HEIGHT);
  ImGui::Dummy(ImVec2(width, LOG_LINE_HEIGHT));
  note_item("log_line_" + std::to_string(index));
  // Lines with an odd index (the second, fourth, and so on) get the fill.
  if (index % 2 == 1) list->AddRectFilled(min, max, to_imgui(TABLE_ODD_ROW));
  if (ImGui::IsItemHovered()) list->AddRect(min, max, to_imgui(HIGHLIGHT), 0.0f, 0, TABLE_HOVER_OUTLINE_WIDTH);

  // The texts come in the same order as the columns, one per column.
  const std::array<std::string, LOG_COLUMN_COUNT> texts = log_cell_texts(record);
  const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
  float x = min.x;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    paint_cell_text(list, ImVec2(x, min.y), ImVec2(std::max(1.0f, columns[i].width), LOG_LINE_HEIGHT), texts[i], font,
                    columns[i].align, colour);
    x += columns[i].width + LOG_COLUMN_GAP;
  }
}

}  // namespace

void draw_log_table(float tab_width, std::string& sort_column, bool& sort_ascending,
                    const std::vector<logbook::QsoRecord>& records, ImFont* header_font, ImFont* cell_font) {
  // At least one point wide, so the header line and spacers never get a zero or negative width.
  const float width = std::max(1.0f, tab_width);
  // COMMENT is widened to fill the tab when the tab is wider than the fixed columns.
  const std::array<LogColumn, LOG_COLUMN_COUNT> columns = log_columns(tab_width);
  draw_header(columns, width, sort_column, sort_ascending, header_font);

  // The lines tile without gaps, so the odd-line fill reads as stripes.
  ImGui::BeginChild("##log_lines", ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
  // Lines are numbered from 0 within the page; that index decides the stripe and the noted name.
  for (std::size_t i = 0; i < records.size(); ++i) draw_line(columns, width, i, records[i], cell_font);
  ImGui::PopStyleVar();
  ImGui::EndChild();
}

}  // namespace rigpanel::ui::tabs::log
