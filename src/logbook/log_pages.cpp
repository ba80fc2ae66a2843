// The log table's queries: the rows matching a search, their count and the pages of a sort.
//
// The rows in memory answer them when the table is ours; otherwise one scan gives the ids of every
// matching row in sort order and a page is read by id. Either way flipping pages or asking for the
// count again runs no search.
#include <algorithm>
#include <exception>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "logbook/log_columns.h"
#include "logbook/log_schema.h"
#include "logbook/log_store.h"
#include "logbook/log_text.h"

namespace rigpanel::logbook {

namespace {

constexpr const char* ORDER_SQL = "SELECT id FROM log";


// The operator's "%" and "_" stay wildcards: the search is meant to be a LIKE pattern.
std::string search_pattern(std::string_view search) { return fmt::format("%{}%", search); }

// id must be an integer. NULL reads as empty text (country stays absent) and a number as SQLite's
// text of it, as the exports read them, and a blob as its bytes, so every row the count finds is
// listed.
std::optional<QsoRecord> read_record(const SQLite::Statement& row) {
  if (!row.getColumn(0).isInteger()) {
    return std::nullopt;
  }
  QsoRecord record;
  record.id = row.getColumn(0).getInt64();
  int index = 1;
  for (const LogColumnInfo& column : TEXT_COLUMNS) {
    const SQLite::Column value = row.getColumn(index++);
    if (value.isNull()) {
      set_record_cell(record, column, std::nullopt);
    } else {
      set_record_cell(record, column, value.getString());
    }
  }
  return record;
}

}  // namespace

const LogStore::Order* LogStore::order_for(std::string_view search, std::string_view column,
                                           bool ascending) {
  const std::uint64_t version = data_version();
  if (order_ && order_->search == search && order_->column == column &&
      order_->ascending == ascending && order_->version == version) {
    return &*order_;
  }
  order_.reset();
  Order order{std::string(search), column, ascending, version, false, {}, {}};
  bool read = false;
  try {
    if (LogIndex* memory = index()) {
      // No rows where the search statement fails.
      if (std::optional<std::vector<std::uint32_t>> rows = memory->find(search, column, ascending)) {
        order.in_index = true;
        order.rows = std::move(*rows);
        read = true;
      }
    } else {
      scan_order(order);
      read = true;
    }
  } catch (const std::exception&) {
  }
  if (!read) {
    // Callers keep what they read until the version moves; a failed read must be tried again.
    ++data_version_;
    return nullptr;
  }
  order_ = std::move(order);
  return &*order_;
}

void LogStore::scan_order(Order& order) {
  // The order comes from fixed tables; the operator's text is only ever bound. It is the order
  // of the rows in memory.
  std::string sql = ORDER_SQL;
  if (!order.search.empty()) {
    sql += log_search_clause();
  }
  sql += " ORDER BY " + sort_order_sql(order.column, order.ascending);
  SQLite::Statement query(*db_, sql);
  if (!order.search.empty()) {
    query.bind(1, search_pattern(order.search));
  }
  while (query.executeStep()) {
    order.ids.push_back(query.getColumn(0).getInt64());
  }
}

std::vector<QsoRecord> LogStore::read_rows(const Order& order, std::uint64_t offset) {
  if (offset >= order.size()) {
    return {};
  }
  const std::size_t first = static_cast<std::size_t>(offset);
  const std::size_t last = std::min(order.size(), first + LOG_PAGE_SIZE);
  if (!order.in_index) {
    return read_rows_by_id(order.ids, first, last);
  }
  if (!index_) {
    return {};
  }
  std::vector<QsoRecord> records;
  records.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) {
    records.push_back(index_->record(order.rows[i]));
  }
  return records;
}

std::vector<QsoRecord> LogStore::read_rows_by_id(const std::vector<std::int64_t>& ids,
                                                 std::size_t first, std::size_t last) {
  std::vector<QsoRecord> records;
  try {
    SQLite::Statement query(*db_, log_row_select() + " WHERE id = ?1");
    records.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
      query.reset();
      query.bind(1, ids[i]);
      // A row removed by another program since the scan is simply not shown.
      if (query.executeStep()) {
        if (std::optional<QsoRecord> record = read_record(query)) {
          records.push_back(std::move(*record));
        }
      }
    }
  } catch (const std::exception&) {
    // A failing step ends the list; what was read stays, and the next call reads again.
    ++data_version_;
  }
  return records;
}

std::uint64_t LogStore::count_qsos(std::string_view search) {
  // Any order gives the count; that of id needs no sort.
  const Order* order = order_for(search, LOG_COLUMNS.front().name, true);
  return order ? order->size() : 0;
}

std::vector<QsoRecord> LogStore::load_page(std::string_view search, std::string_view sort_label,
                                           bool ascending, std::uint64_t offset) {
  const Order* order = order_for(search, sort_column_sql(sort_label), ascending);
  return order ? read_rows(*order, offset) : std::vector<QsoRecord>{};
}

LogView LogStore::view(std::string_view search, std::string_view sort_label, bool ascending,
                       std::uint64_t page) {
  LogView view;
  const Order* order = order_for(search, sort_column_sql(sort_label), ascending);
  if (order == nullptr) {
    return view;
  }
  view.total = order->size();
  const std::uint64_t last_page = view.total > 0 ? (view.total - 1) / LOG_PAGE_SIZE : 0;
  view.page = std::min(page, last_page);
  view.records = read_rows(*order, view.page * LOG_PAGE_SIZE);
  return view;
}

}  // namespace rigpanel::logbook
