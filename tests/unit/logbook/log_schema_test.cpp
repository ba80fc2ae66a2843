// The texts made from the column table, pinned to the statements the program has always run: a
// column added, moved or renamed in the table shows here first. Files written by earlier versions
// and by other programs depend on the CREATE text; the others must stay what they were too.
#include "logbook/log_schema.h"

#include <gtest/gtest.h>

#include "logbook/log_columns.h"

namespace rigpanel::logbook {
namespace {

constexpr std::string_view TABLE_BODY =
    "(\n"
    "                        id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "                        call TEXT NOT NULL,\n"
    "                        mode TEXT,\n"
    "                        qso_date TEXT,\n"
    "                        time_on TEXT,\n"
    "                        rst_sent TEXT,\n"
    "                        rst_rcvd TEXT,\n"
    "                        band TEXT,\n"
    "                        freq TEXT,\n"
    "                        comment TEXT,\n"
    "                        name TEXT,\n"
    "                        tx_pwr TEXT,\n"
    "                        country TEXT\n"
    "                    )";

TEST(LogSchema, MakesTheCreateTextAndTheStatementsAsTheyAlwaysWere) {
  const std::pair<std::string, std::string> cases[] = {
      {log_create_sql(), "CREATE TABLE IF NOT EXISTS log " + std::string(TABLE_BODY)},
      {log_stored_sql(), "CREATE TABLE log " + std::string(TABLE_BODY)},
      {log_row_select(),
       "SELECT id, call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, tx_pwr, country "
       "FROM log"},
      {log_insert_sql(),
       "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, tx_pwr, "
       "country)\n                                 VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"},
      {log_search_clause(),
       " WHERE call LIKE ?1 OR name LIKE ?1 OR comment LIKE ?1 OR mode LIKE ?1 OR band LIKE ?1 OR freq LIKE ?1 OR "
       "qso_date LIKE ?1 OR time_on LIKE ?1 OR rst_sent LIKE ?1 OR rst_rcvd LIKE ?1 OR tx_pwr LIKE ?1"},
      {adif_export_sql(),
       "SELECT call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name FROM log ORDER BY id"},
      {csv_export_sql(),
       "SELECT call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, tx_pwr, country FROM "
       "log ORDER BY id"},
  };
  for (const auto& [made, always] : cases) {
    EXPECT_EQ(made, always);
  }
}

// Each text column reaches the members of its own name; the rows are spelled out in declaration
// order, as the tests that build them do.
TEST(LogSchema, EveryTextColumnReachesTheMembersOfItsName) {
  const QsoFields fields{"call", "mode", "qso_date", "time_on", "rst_sent", "rst_rcvd",
                         "band", "freq", "comment",  "name",    "tx_pwr",   "country"};
  const QsoRecord record{7,      "call", "mode",    "qso_date", "time_on", "rst_sent", "rst_rcvd",
                         "band", "freq", "comment", "name",     "tx_pwr",  "country"};
  ASSERT_EQ(TEXT_COLUMNS.size(), 12U);
  for (const LogColumnInfo& column : TEXT_COLUMNS) {
    EXPECT_EQ(fields.*column.field, column.name);
    const std::optional<std::string> listed =
        column.record_optional != nullptr ? record.*column.record_optional : record.*column.record_text;
    EXPECT_EQ(listed, std::string(column.name));
  }
}

}  // namespace
}  // namespace rigpanel::logbook
