// The list's pure parts: the view held, the columns and the cell texts.
#include "ui/tabs/log/table.h"
#include "ui/tabs/log/text.h"

namespace rigpanel::ui::tabs::log {

std::uint64_t last_page(std::uint64_t total) { return total == 0 ? 0 : (total - 1) / logbook::LOG_PAGE_SIZE; }

const logbook::LogView& cached_view(LogTableState& table, logbook::LogStore& store, std::uint64_t data_version) {
  ViewKey key{table.search, table.sort_column, table.sort_ascending, table.page, data_version};
  if (table.view_key != key) {
    table.view = store.view(table.search, table.sort_column, table.sort_ascending, table.page);
    // The tab takes the clamped page, so the next frame asks for that one: no change.
    key.page = table.view.page;
    table.view_key = std::move(key);
    ++table.queries;
  }
  return table.view;
}

std::array<LogColumn, LOG_COLUMN_COUNT> log_columns(float tab_width) {
  std::array<LogColumn, LOG_COLUMN_COUNT> columns = LOG_COLUMNS;
  if (tab_width > LOG_FIXED_COLUMNS_WIDTH) columns.back().width = tab_width - LOG_FIXED_COLUMNS_WIDTH;
  return columns;
}

std::array<std::string, LOG_COLUMN_COUNT> log_cell_texts(const logbook::QsoRecord& r) {
  return {date_cell(r.qso_date), time_cell(r.time_on), r.call, r.mode, r.band, frequency_text(r.freq),
          r.tx_pwr, r.rst_rcvd, r.rst_sent, std::string(), r.name, r.country.value_or(std::string()),
          comment_cell(r.comment)};
}

void click_sort_title(std::string_view title, std::string& sort_column, bool& sort_ascending) {
  if (title == sort_column) {
    sort_ascending = !sort_ascending;
  } else {
    sort_column = title;
    sort_ascending = true;
  }
}

}  // namespace rigpanel::ui::tabs::log
