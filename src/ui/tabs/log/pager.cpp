// The pager row above the table: page buttons and count, the exports, the search box.
#include <imgui.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "ui/tabs/log/table.h"
#include "ui/widgets/controls.h"

namespace rigpanel::ui::tabs::log {
namespace {

// Each page button is followed by SameLine, so the next control continues the row.
bool page_button(const char* text, const char* name) {
  const bool clicked = ImGui::Button(text, ImVec2(LOG_PAGE_BUTTON_WIDTH, LOG_PAGER_ROW_HEIGHT));
  note_item(name);
  ImGui::SameLine();
  return clicked;
}

// "|<", "<", the count, ">", ">|"; the count is read after "<" has acted, as the operator expects.
void draw_page_controls(std::uint64_t last, std::uint64_t& page, ImFont* font) {
  if (page_button("|<", "log_first")) page = 0;
  // Never goes below page 0.
  if (page_button("<", "log_prev") && page > 0) --page;
  // Shown one-based: page 0 of a last page of 4 reads " 1 / 5 ".
  const std::string count = fmt::format(" {} / {} ", page + 1, last + 1);
  draw_cell_text(count, ImVec2(ImGui::CalcTextSize(count.c_str()).x, LOG_PAGER_ROW_HEIGHT), font, CellAlign::Left,
                 std::nullopt);
  note_item("log_page_count");
  ImGui::SameLine();
  // Never goes past the last page.
  if (page_button(">", "log_next") && page < last) ++page;
  if (page_button(">|", "log_last")) page = last;
}

}  // namespace

ExportRequests draw_log_pager(std::uint64_t total, std::uint64_t last, std::uint64_t& page, std::string& search,
                              ImFont* font, float tab_width) {
  ExportRequests requests;
  ImGui::PushFont(font);
  const float row_left = ImGui::GetCursorScreenPos().x;
  // With no contacts, the page controls are left out and the exports start the row.
  if (total > 0) draw_page_controls(last, page, font);

  requests.adif = ImGui::Button("EXPORT ADIF", ImVec2(0.0f, LOG_PAGER_ROW_HEIGHT));
  note_item("EXPORT ADIF");
  ImGui::SameLine();
  requests.csv = ImGui::Button("EXPORT CSV", ImVec2(0.0f, LOG_PAGER_ROW_HEIGHT));
  note_item("EXPORT CSV");
  ImGui::SameLine();

  // The search area is the tab's width less 659 and is pinned to the row's right end. With a
  // 1000-point tab it is 341 wide from x = 659, unless the buttons already reach further right.
  const float area = std::max(1.0f, tab_width - LOG_SEARCH_AREA_INSET);
  const ImVec2 cursor = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(std::max(cursor.x, row_left + tab_width - area), cursor.y));
  draw_search_box(font, search, ImVec2(area, LOG_PAGER_ROW_HEIGHT));
  ImGui::PopFont();
  return requests;
}

}  // namespace rigpanel::ui::tabs::log
