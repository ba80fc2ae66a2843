// The list's pure parts: the cached count and page, the columns and the cell texts.
#include "ui/tabs/log/table.h"
#include "ui/tabs/log/text.h"

namespace rigpanel::ui::tabs::log {

std::uint64_t last_page(std::uint64_t total) { return total == 0 ? 0 : (total - 1) / logbook::LOG_PAGE_SIZE; }

std::uint64_t cached_count(LogTableState& table, logbook::LogStore& store, const std::string& search,
                           std::uint64_t data_version) {
  CountKey key{search, data_version};
  if (table.count_key != key) {
    table.total = store.count_qsos(search);
    table.count_key = std::move(key);
    ++table.queries;
  }
  return table.total;
}

const std::vector<logbook::QsoRecord>& cached_page(LogTableState& table, logbook::LogStore& store,
                                                   const std::string& search, std::uint64_t offset,
                                                   std::uint64_t data_version) {
  PageKey key{search, table.sort_column, table.sort_ascending, offset, data_version};
  if (table.page_key != key) {
    table.records = store.load_page(search, table.sort_column, table.sort_ascending, offset);
    table.page_key = std::move(key);
    ++table.queries;
  }
  return table.records;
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
