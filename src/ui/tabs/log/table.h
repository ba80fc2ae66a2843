#pragma once
// The LOG tab's list of contacts: page, search and sort, the store's view of them with the inputs
// it was asked for, the pager row and the sortable table.
//
// A frame asks the store for its view (count, clamped page and rows) only when the search, the
// sort column, the direction, the page or the store's data version differ from those of the view
// held. An unchanged frame reads no row and counts none; it only asks the store for its data
// version, which also moves when another program writes the file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/log_store.h"
#include "logbook/qso_record.h"
#include "ui/tabs/log/style.h"

struct ImFont;

namespace rigpanel::ui::tabs::log {

struct ViewKey {
  std::string search;
  std::string sort_column;
  bool ascending = false;
  std::uint64_t page = 0;  // the page the view shows, after the store's clamp
  std::uint64_t data_version = 0;
  bool operator==(const ViewKey&) const = default;
};

struct LogTableState {
  std::string search;
  std::string sort_column = "ID";  // a header title; the store maps it to a column
  std::uint64_t page = 0;          // from 0
  bool sort_ascending = false;

  std::optional<ViewKey> view_key;
  logbook::LogView view;
  std::uint64_t queries = 0;  // views asked of the store so far
};

// The last page index for total matching rows (0 when there are none).
[[nodiscard]] std::uint64_t last_page(std::uint64_t total);

// The view of the table's search, sort and page, asked of the store only when one of them or the
// data version (the store's data_version(), read once per frame) differs from the view held.
const logbook::LogView& cached_view(LogTableState& table, logbook::LogStore& store, std::uint64_t data_version);

// ---- The pager row -------------------------------------------------------------------------------

struct ExportRequests {
  bool adif = false;
  bool csv = false;
};

// Page buttons (only when total > 0), the page count, the export buttons and the search box
// right-aligned in the rest of the row. Edits `page` and `search` in place.
ExportRequests draw_log_pager(std::uint64_t total, std::uint64_t last, std::uint64_t& page, std::string& search,
                              ImFont* font, float tab_width);

// ---- The table -----------------------------------------------------------------------------------

// The columns for a tab `tab_width` wide: COMMENT takes what the others leave, at least 100.
[[nodiscard]] std::array<LogColumn, LOG_COLUMN_COUNT> log_columns(float tab_width);

// The thirteen cell texts of a record, in column order.
[[nodiscard]] std::array<std::string, LOG_COLUMN_COUNT> log_cell_texts(const logbook::QsoRecord& record);

// A header click: another title sorts by it ascending, the same title flips the direction.
void click_sort_title(std::string_view title, std::string& sort_column, bool& sort_ascending);

// Header, separator and the scrolling lines of the page. Changes the sort in place.
void draw_log_table(float tab_width, std::string& sort_column, bool& sort_ascending,
                    const std::vector<logbook::QsoRecord>& records, ImFont* header_font, ImFont* cell_font);

}  // namespace rigpanel::ui::tabs::log
