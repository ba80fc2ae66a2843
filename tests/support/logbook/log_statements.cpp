/*
 * Opens the log file read-only on a connection of its own and runs the count and list statements
 * directly. The search text is bound as a %...% pattern only when it is not empty.
 */
#include "support/logbook/log_statements.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "logbook/log_index.h"
#include "logbook/log_schema.h"

namespace rigpanel::logbook::testing {

std::uint64_t count_statement(const std::filesystem::path& file, const std::string& search) {
  SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
  SQLite::Statement query(db, "SELECT COUNT(*) FROM log" + (search.empty() ? std::string() : log_search_clause()));
  if (!search.empty()) {
    query.bind(1, "%" + search + "%");
  }
  // COUNT(*) without grouping yields one row, so the 0 covers only a step that returns none.
  return query.executeStep() ? static_cast<std::uint64_t>(query.getColumn(0).getInt64()) : 0;
}

std::vector<std::int64_t> listed_ids(const std::filesystem::path& file, const std::string& search,
                                     std::string_view column, bool ascending, std::optional<Limit> limit) {
  std::string sql = log_row_select();
  sql += search.empty() ? std::string() : log_search_clause();
  sql += " ORDER BY " + sort_order_sql(column, ascending);
  if (limit) {
    // With a search, the pattern is bound first at index 1, so limit and offset move to ?2 and ?3;
    // the sequential binding below matches either numbering.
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
