#include "support/logbook/log_statements.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "logbook/log_index.h"

namespace rigpanel::logbook::testing {
namespace {

constexpr std::string_view SEARCH_WHERE =
    " WHERE call LIKE ?1 OR name LIKE ?1 OR comment LIKE ?1 OR mode LIKE ?1 OR band LIKE ?1 OR "
    "freq LIKE ?1 OR qso_date LIKE ?1 OR time_on LIKE ?1 OR rst_sent LIKE ?1 OR rst_rcvd LIKE ?1 "
    "OR tx_pwr LIKE ?1";

}  // namespace

std::uint64_t count_statement(const std::filesystem::path& file, const std::string& search) {
  SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
  SQLite::Statement query(db, "SELECT COUNT(*) FROM log" + std::string(search.empty() ? "" : SEARCH_WHERE));
  if (!search.empty()) {
    query.bind(1, "%" + search + "%");
  }
  return query.executeStep() ? static_cast<std::uint64_t>(query.getColumn(0).getInt64()) : 0;
}

std::vector<std::int64_t> listed_ids(const std::filesystem::path& file, const std::string& search,
                                     std::string_view column, bool ascending, std::optional<Limit> limit) {
  std::string sql =
      "SELECT id, call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, "
      "tx_pwr, country FROM log";
  sql += search.empty() ? "" : SEARCH_WHERE;
  sql += " ORDER BY " + sort_order_sql(column, ascending);
  if (limit) {
    sql += search.empty() ? " LIMIT ?1 OFFSET ?2" : " LIMIT ?2 OFFSET ?3";
  }
  SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
  SQLite::Statement query(db, sql);
  int index = 1;
  if (!search.empty()) {
    query.bind(index++, "%" + search + "%");
  }
  if (limit) {
    query.bind(index++, limit->limit);
    query.bind(index, limit->offset);
  }
  std::vector<std::int64_t> out;
  while (query.executeStep()) {
    if (query.getColumn(0).isInteger()) {
      out.push_back(query.getColumn(0).getInt64());
    }
  }
  return out;
}

}  // namespace rigpanel::logbook::testing
