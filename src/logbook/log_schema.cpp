/*
 * Builds each SQL text for the table log from the column tables LOG_COLUMNS and TEXT_COLUMNS and
 * keeps it in a function-local static, so it is made on first use and then shared. joined is the
 * one join helper. The CREATE text and the stored text share the same body, so they differ only in
 * their prefix.
 */
#include "logbook/log_schema.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "logbook/log_columns.h"

namespace rigpanel::logbook {
namespace {

// Puts the separator before each text once out is no longer empty, so names a and b with ", " give
// "a, b", and no columns give "".
template <typename Columns, typename Text>
std::string joined(const Columns& columns, std::string_view separator, Text text) {
  std::string out;
  for (const LogColumnInfo& column : columns) {
    if (!out.empty()) out += separator;
    out += text(column);
  }
  return out;
}

std::string names_of(const auto& columns) {
  return joined(columns, ", ", [](const LogColumnInfo& c) { return std::string(c.name); });
}

// Each column goes on its own line after 24 spaces, joined by ",\n", and the closing parenthesis
// follows 20 spaces. That whitespace is part of both CREATE texts, so changing it changes both.
std::string make_table_body() {
  const std::string indent(24, ' ');
  return "(\n" +
         joined(LOG_COLUMNS, ",\n", [&](const LogColumnInfo& c) { return fmt::format("{}{} {}", indent, c.name, c.definition); }) +
         "\n" + std::string(20, ' ') + ")";
}

const std::string& table_body() {
  static const std::string body = make_table_body();
  return body;
}

std::string make_insert_sql() {
  std::string values;
  // Placeholders are numbered from 1, one for each text column, so three columns give "?1, ?2, ?3"
  // and bind in the same order as the column list.
  for (std::size_t i = 1; i <= TEXT_COLUMNS.size(); ++i) values += fmt::format("{}?{}", i == 1 ? "" : ", ", i);
  return fmt::format("INSERT INTO log ({})\n{}VALUES ({})", names_of(TEXT_COLUMNS), std::string(33, ' '), values);
}

// Only columns with search_place above 0 are kept, ordered by that place. Each column compares
// against ?1, so one bound search text serves every OR branch.
std::string make_search_clause() {
  std::vector<LogColumnInfo> searched;
  std::copy_if(LOG_COLUMNS.begin(), LOG_COLUMNS.end(), std::back_inserter(searched),
               [](const LogColumnInfo& c) { return c.search_place > 0; });
  std::sort(searched.begin(), searched.end(),
            [](const LogColumnInfo& a, const LogColumnInfo& b) { return a.search_place < b.search_place; });
  return " WHERE " + joined(searched, " OR ", [](const LogColumnInfo& c) { return std::string(c.name) + " LIKE ?1"; });
}

// Keeps the TEXT_COLUMNS order and keeps only the columns for which exported(c, adif) holds, so
// the ADIF and CSV queries can read different columns.
std::string make_export_sql(bool adif) {
  std::vector<LogColumnInfo> read;
  std::copy_if(TEXT_COLUMNS.begin(), TEXT_COLUMNS.end(), std::back_inserter(read),
               [adif](const LogColumnInfo& c) { return exported(c, adif); });
  return "SELECT " + names_of(read) + " FROM log ORDER BY id";
}

}  // namespace

// IF NOT EXISTS lets the statement run on every open of a file that already holds the table.
const std::string& log_create_sql() {
  static const std::string sql = "CREATE TABLE IF NOT EXISTS log " + table_body();
  return sql;
}

const std::string& log_stored_sql() {
  static const std::string sql = "CREATE TABLE log " + table_body();
  return sql;
}

const std::string& log_row_select() {
  static const std::string sql = "SELECT " + names_of(LOG_COLUMNS) + " FROM log";
  return sql;
}

const std::string& log_insert_sql() {
  static const std::string sql = make_insert_sql();
  return sql;
}

const std::string& log_search_clause() {
  static const std::string sql = make_search_clause();
  return sql;
}

const std::string& adif_export_sql() {
  static const std::string sql = make_export_sql(true);
  return sql;
}

const std::string& csv_export_sql() {
  static const std::string sql = make_export_sql(false);
  return sql;
}

}  // namespace rigpanel::logbook
