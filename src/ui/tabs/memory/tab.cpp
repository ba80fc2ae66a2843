// The MEMORY tab: toolbar (pager, file selector, search), the sortable header and the page of rows;
// a click on a row recalls it into the active VFO.
#include "ui/tabs/memory/tab.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "ui/tabs/memory/style.h"
#include "ui/widgets/cells.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/layout.h"
#include "ui/widgets/text.h"

namespace rigpanel::ui::tabs::memory {
namespace {

// What a clicked row asks the radio to tune: its frequency (0 when the row has none) and its
// stored mode text.
struct Recall {
  std::uint64_t hz = 0;
  std::string mode;
};

struct Column {
  std::string_view key;
  std::string_view title;
};
// Each column's JSON key, which is also the value sort_column holds, and its header title.
constexpr std::array<Column, 3> COLUMNS = {{{"freq", "FREQ"}, {"mode", "MODE"}, {"name", "NAME"}}};

ImFont* proportional(const Fonts& fonts, float points) {
  ImFont* font = fonts.get(FontFamily::Proportional, points);
  // Falls back to the current ImGui font when the requested size is not available.
  return font != nullptr ? font : ImGui::GetFont();
}

Color32 default_text_colour() {
  const ImVec4 c = ImGui::GetStyleColorVec4(ImGuiCol_Text);
  // Rounds each channel from 0..1 to 0..255; for example, 0.5 gives 127.5 + 0.5 = 128.
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {byte(c.x), byte(c.y), byte(c.z), byte(c.w)};
}

std::string selected_label(const MemoryTab& tab) {
  // An index past the list, as when there are no files, shows NO_FILE_LABEL.
  if (tab.selected_file >= tab.files.size()) return std::string(NO_FILE_LABEL);
  return memory_file_label(tab.files[tab.selected_file]);
}

bool pager_button(const char* text, const char* name, float width) {
  const bool clicked = ImGui::Button(text, ImVec2(width, MEMORY_TOOLBAR_HEIGHT));
  note_item(name);
  // SameLine after every button keeps the whole pager, and the widget after it, on one line.
  ImGui::SameLine();
  return clicked;
}

// "|<", "<", "page / pages", ">", ">|"; the count is read after "<" has acted. Without rows an
// empty gap of the same width keeps the selector in its place.
void draw_pager(MemoryTab& tab, std::size_t n, std::size_t last, float unit, ImFont* font) {
  if (n == 0) {
    // Three units and two gaps match the drawn pager: four buttons of (unit - spacing)/2, the
    // count's unit and four gaps add up to 3·unit + 2·spacing.
    ImGui::Dummy(clamp_size(ImVec2(3.0f * unit + 2.0f * MEMORY_TOOLBAR_SPACING, MEMORY_TOOLBAR_HEIGHT)));
    ImGui::SameLine();
    return;
  }
  // Two buttons and their gap fill one unit; the max keeps each button at least 1 wide when the
  // unit is tiny.
  const float button = std::max(1.0f, (unit - MEMORY_TOOLBAR_SPACING) * 0.5f);
  if (pager_button("|<", "memory_first", button)) tab.page = 0;
  // The page never goes below 0 or past last, while "|<" and ">|" set it directly.
  if (pager_button("<", "memory_prev", button) && tab.page > 0) --tab.page;
  // The count's rectangle starts here, before Dummy moves the cursor; page 0 with last 2 reads "1
  // / 3".
  const ImVec2 min = ImGui::GetCursorScreenPos();
  ImGui::Dummy(clamp_size(ImVec2(unit, MEMORY_TOOLBAR_HEIGHT)));
  note_item("memory_page_count");
  Painter(ImGui::GetWindowDrawList())
      .text_centred(font, MEMORY_TOOLBAR_FONT_SIZE, min, ImGui::GetItemRectMax(), default_text_colour(),
                    fmt::format("{} / {}", tab.page + 1, last + 1));
  ImGui::SameLine();
  if (pager_button(">", "memory_next", button) && tab.page < last) ++tab.page;
  if (pager_button(">|", "memory_last", button)) tab.page = last;
}

// The combo's face and entries show file names, which may hold "##": they are painted, never labels.
void draw_file_selector(MemoryTab& tab, float width, ImFont* font) {
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const float pad = ImGui::GetStyle().FramePadding.x;
  ImGui::SetNextItemWidth(width);
  // A null preview leaves the combo's face empty, and the label is painted over it below.
  const bool open = ImGui::BeginCombo("##memory_file", nullptr);
  if (!open) note_item("memory_file");  // once open, the last item is the list's window

  // Room for the face text: the combo width minus its arrow button (a frame-height square) and the
  // padding on both sides.
  const float room = std::max(1.0f, width - ImGui::GetFrameHeight() - 2.0f * pad);
  const std::string face = fit_with_ellipsis(selected_label(tab), room, font, MEMORY_TOOLBAR_FONT_SIZE);
  // This uses the window's list taken before BeginCombo, so the face lands on the combo and not in
  // its popup.
  Painter(list).text(font, MEMORY_TOOLBAR_FONT_SIZE,
                     ImVec2(min.x + pad, min.y + (MEMORY_TOOLBAR_HEIGHT - MEMORY_TOOLBAR_FONT_SIZE) * 0.5f),
                     default_text_colour(), face);
  if (!open) return;

  for (std::size_t i = 0; i < tab.files.size(); ++i) {
    // The index as ID keeps the entries apart, since every entry has the same "##entry" label.
    ImGui::PushID(static_cast<int>(i));
    const bool selected = i == tab.selected_file;
    // A choice resets the page even when it is the file already shown.
    if (ImGui::Selectable("##entry", selected, 0, ImVec2(0.0f, MEMORY_TOOLBAR_FONT_SIZE))) {
      tab.selected_file = i;
      tab.page = 0;
    }
    note_item(fmt::format("memory_file_{}", i));
    // Opens the list with keyboard focus on the file already chosen.
    if (selected) ImGui::SetItemDefaultFocus();
    // The list is fetched again inside the combo, so the entry's label is painted in the popup at
    // the entry's top-left.
    Painter(ImGui::GetWindowDrawList())
        .text(font, MEMORY_TOOLBAR_FONT_SIZE, ImGui::GetItemRectMin(), default_text_colour(),
              memory_file_label(tab.files[i]));
    ImGui::PopID();
  }
  ImGui::EndCombo();
}

// Ten grid columns of `unit` with nine gaps: the pager takes three, the selector two, the search
// box the last three, placed from the right edge.
void draw_memory_toolbar(MemoryTab& tab, std::size_t n, std::size_t last, const std::string& search_before,
                         ImFont* font) {
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float avail = ImGui::GetContentRegionAvail().x;
  // For example, a toolbar 1000 wide gives (1000 - 9·6) / 10 = 94.6 per unit.
  const float unit = std::max(1.0f, (avail - (MEMORY_TOOLBAR_COLUMNS - 1.0f) * MEMORY_TOOLBAR_SPACING) /
                                        MEMORY_TOOLBAR_COLUMNS);
  ImGui::PushFont(font);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(MEMORY_TOOLBAR_SPACING, MEMORY_TOOLBAR_SPACING));
  // This frame padding centres the toolbar's text in its height: (26 - 17) / 2 = 4.5 above and
  // below.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                      ImVec2(ImGui::GetStyle().FramePadding.x,
                             std::max(0.0f, (MEMORY_TOOLBAR_HEIGHT - MEMORY_TOOLBAR_FONT_SIZE) * 0.5f)));
  ImGui::BeginGroup();

  draw_pager(tab, n, last, unit, font);
  draw_file_selector(tab, 2.0f * unit + MEMORY_TOOLBAR_SPACING, font);

  const float search_width = 3.0f * unit + 2.0f * MEMORY_TOOLBAR_SPACING;
  ImGui::SameLine();
  // The search box is right-aligned, but never starts left of where the selector ended, so a
  // narrow tab pushes it right instead of overlapping.
  const float x = std::max(ImGui::GetCursorScreenPos().x, origin.x + avail - search_width);
  ImGui::SetCursorScreenPos(ImVec2(x, origin.y));
  draw_search_box(font, tab.search, ImVec2(search_width, MEMORY_TOOLBAR_HEIGHT));

  ImGui::EndGroup();
  ImGui::PopStyleVar(2);
  ImGui::PopFont();
  // A changed search restarts at the first page; the view itself is rebuilt on the next frame.
  if (tab.search != search_before) tab.page = 0;
}

void click_title(MemoryTab& tab, std::string_view key) {
  // Any title click returns to the first page; a new column starts ascending, and the same column
  // flips direction.
  tab.page = 0;
  if (key != tab.sort_column) {
    tab.sort_column = key;
    tab.ascending = true;
  } else {
    tab.ascending = !tab.ascending;
  }
}

// FREQ, MODE and NAME as click-sensitive titles with the toolkit's spacing between them, and the
// line along their bottom edge.
void draw_memory_header(MemoryTab& tab, ImFont* font) {
  const float gap = ImGui::GetStyle().ItemSpacing.x;
  // NAME takes the width that FREQ, MODE and the two item gaps leave.
  const float name_width = ImGui::GetContentRegionAvail().x - MEMORY_FREQ_WIDTH - MEMORY_MODE_WIDTH - 2.0f * gap;
  const std::array<float, 3> widths = {MEMORY_FREQ_WIDTH, MEMORY_MODE_WIDTH, name_width};
  const ImVec2 left = ImGui::GetCursorScreenPos();
  ImVec2 right = left;
  Painter painter(ImGui::GetWindowDrawList());
  for (std::size_t i = 0; i < COLUMNS.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    const Column& column = COLUMNS[i];
    ImGui::PushID(static_cast<int>(i));
    const bool clicked = ImGui::InvisibleButton("##title", clamp_size(ImVec2(widths[i], MEMORY_HEADER_HEIGHT)));
    ImGui::PopID();
    note_item(fmt::format("memory_title_{}", column.key));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    right = max;
    const float width = text_width(font, MEMORY_TABLE_FONT_SIZE, column.title);
    // FREQ's title is right-aligned like its numbers, MEMORY_CELL_PADDING in from the cell's right
    // edge; the other titles start at their left edge.
    const float x = i == 0 ? max.x - MEMORY_CELL_PADDING - width : min.x;
    const float y = min.y + (max.y - min.y - MEMORY_TABLE_FONT_SIZE) * 0.5f;
    painter.text(font, MEMORY_TABLE_FONT_SIZE, ImVec2(x, y),
                 column.key == tab.sort_column ? MEMORY_TITLE_SORTED : TABLE_TITLE, column.title);
    paint_focus_frame(min, max);
    // The click is acted on after painting, so this frame's title colour still shows the sort from
    // before the click.
    if (clicked) click_title(tab, column.key);
  }
  // The line sits half its width above the header's bottom edge, so all of its width stays inside
  // the header.
  const float y = right.y - MEMORY_HEADER_LINE_WIDTH * 0.5f;
  painter.line(ImVec2(left.x, y), ImVec2(right.x, y), MEMORY_HEADER_LINE, MEMORY_HEADER_LINE_WIDTH);
}

void draw_row_cells(const Json& row, ImVec2 min, ImVec2 max, ImFont* font) {
  const Painter painter(ImGui::GetWindowDrawList());
  const Color32 colour = default_text_colour();
  const float y = min.y + (max.y - min.y - MEMORY_TABLE_FONT_SIZE) * 0.5f;

  // The full number is shown, even where it runs past the cell.
  const std::string freq = memory_freq_text(memory_row_freq(row));
  // The frequency ends MEMORY_CELL_PADDING left of the FREQ column's right edge.
  const float freq_x = min.x + MEMORY_FREQ_WIDTH - MEMORY_CELL_PADDING - text_width(font, MEMORY_TABLE_FONT_SIZE, freq);
  painter.text(font, MEMORY_TABLE_FONT_SIZE, ImVec2(freq_x, y), colour, freq);

  const float mode_x = min.x + MEMORY_FREQ_WIDTH + MEMORY_CELL_PADDING;
  const std::string mode = to_upper(memory_row_text(row, "mode"));
  // MODE and NAME are cut with an ellipsis to fit their room; NAME's room reaches the row's right
  // edge.
  painter.text(font, MEMORY_TABLE_FONT_SIZE, ImVec2(mode_x, y), colour,
               fit_with_ellipsis(mode, MEMORY_MODE_WIDTH - MEMORY_CELL_PADDING, font, MEMORY_TABLE_FONT_SIZE));

  const float name_x = min.x + MEMORY_FREQ_WIDTH + MEMORY_MODE_WIDTH + MEMORY_CELL_PADDING;
  painter.text(font, MEMORY_TABLE_FONT_SIZE, ImVec2(name_x, y), colour,
               fit_with_ellipsis(memory_row_text(row, "name"), std::max(1.0f, max.x - name_x), font,
                                      MEMORY_TABLE_FONT_SIZE));
}

// The page's rows; elements that are not objects use up their position (and its stripe) unseen.
std::optional<Recall> draw_memory_rows(const MemoryTab& tab, const std::vector<std::size_t>& view, ImFont* font) {
  std::optional<Recall> recall;
  // Both bounds are clamped to the view, so a page past the end draws nothing.
  const std::size_t first = std::min(view.size(), tab.page * MEMORY_PAGE_SIZE);
  const std::size_t end = std::min(view.size(), first + MEMORY_PAGE_SIZE);
  for (std::size_t i = first; i < end; ++i) {
    const std::size_t slot = i - first;
    const Json& row = tab.rows[view[i]];
    // A skipped position leaves no button, but it still uses up its slot number, and with it the
    // stripe parity.
    if (!row.is_object()) continue;
    // IDs and item names use the slot on the page, not the row index, so they repeat from one page
    // to the next.
    ImGui::PushID(static_cast<int>(slot));
    const bool clicked =
        ImGui::InvisibleButton("##row", clamp_size(ImVec2(ImGui::GetContentRegionAvail().x, MEMORY_ROW_HEIGHT)));
    ImGui::PopID();
    note_item(fmt::format("memory_row_{}", slot));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Odd slots get the stripe.
    if (slot % 2 == 1) Painter(list).rect_filled(min, max, TABLE_ODD_ROW);
    if (ImGui::IsItemHovered()) {
      list->AddRect(min, max, to_imgui(MEMORY_HOVER_OUTLINE), 0.0f, 0, TABLE_HOVER_OUTLINE_WIDTH);
    }
    paint_focus_frame(min, max);
    // When several rows report a click, the last one drawn is the one recalled.
    if (clicked) recall = Recall{memory_row_freq(row), std::string(memory_row_text(row, "mode"))};
    draw_row_cells(row, min, max, font);
  }
  return recall;
}

void draw_memory_table(MemoryTab& tab, const std::vector<std::size_t>& view, std::optional<Recall>& recall,
                       const Fonts& fonts) {
  // Fills the rest of the tab whatever the rows need; it scrolls when they need more.
  ImGui::BeginChild("##memory_table", ImVec2(0.0f, 0.0f));
  // Empty rows mean the file had none or failed to read or parse; the header is hidden in that
  // case too.
  if (tab.rows.empty()) {
    ImGui::PushFont(proportional(fonts, MEMORY_TOOLBAR_FONT_SIZE));
    ImGui::TextUnformatted("No data or invalid JSON.");
    ImGui::PopFont();
  } else {
    ImFont* font = proportional(fonts, MEMORY_TABLE_FONT_SIZE);
    draw_memory_header(tab, font);
    add_space(MEMORY_SPACE_BELOW_HEADER);
    recall = draw_memory_rows(tab, view, font);
  }
  ImGui::EndChild();
}

}  // namespace

void draw_memory_tab(MemoryTab& tab, bool vfo_b_selected, Sender<cat::CatCommand>& cat_command_tx,
                     const Fonts& fonts) {
  // The search and the file are saved before drawing, so that what the toolbar changed can be told
  // afterwards.
  const std::string search_before = tab.search;
  const std::size_t file_before = tab.selected_file;
  // Computed from the frame's starting search and sort; what the toolbar and header change shows
  // from the next frame on.
  const std::vector<std::size_t>& view = memory_view(tab);
  const std::size_t last = memory_last_page(view.size());
  // Pulls the page back when the view has shrunk, for example after a new search or file.
  tab.page = std::min(tab.page, last);

  ImGui::PushID("memory");
  add_space(MEMORY_SPACE_ABOVE_TOOLBAR);
  draw_memory_toolbar(tab, view.size(), last, search_before, proportional(fonts, MEMORY_TOOLBAR_FONT_SIZE));
  add_space(MEMORY_SPACE_BELOW_TOOLBAR);
  std::optional<Recall> recall;
  draw_memory_table(tab, view, recall, fonts);
  ImGui::PopID();

  // The new file's rows are loaded only after drawing, so this frame's view is never used against
  // another file's rows; bumping rows_version makes memory_view rebuild.
  if (tab.selected_file != file_before && tab.selected_file < tab.files.size()) {
    tab.rows = tab.load_listed_file(tab.selected_file);
    ++tab.rows_version;
  }
  if (recall) {
    // The only waiting sends of the window: a recall is never dropped for a full channel.
    for (cat::CatCommand& command : memory_recall_commands(recall->hz, recall->mode, vfo_b_selected)) {
      cat_command_tx.send(std::move(command));
    }
  }
}

}  // namespace rigpanel::ui::tabs::memory
