// Rows another program wrote with NULL, numbers or blobs in text columns: counted, listed (NULL as
// empty text, the rest as SQLite's text of it) and found by a search, alike from the rows in memory
// (our table) and from the statements (a table of another layout), in one order on both.
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "logbook/log_index.h"
#include "logbook/log_store.h"
#include "support/logbook/log_statements.h"
#include "support/logbook/logbook_fixtures.h"

namespace rigpanel::logbook {
namespace {

// Five contacts; freq and name hold NULL, the empty text and values, so that both sort rules see a
// NULL beside an empty text.
constexpr const char* ROWS_SQL =
    "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, "
    "tx_pwr, country) VALUES "
    "('K1A', NULL, '20240115', '1200', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    "('EA1ZZ', 'CW', '20240116', '0900', '59', '59', '20m', '14074000', 'hello', NULL, NULL, 'Spain'),"
    "('G4ABC', 'SSB', '20240117', '1000', '', '', '', '', NULL, '', '', ''),"
    "('DL1ABC', 'SSB', '20240118', '1100', '59', '57', '40m', '7074000', 'x', 'Hans', '5', ''),"
    "('K1B', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)";

// Our columns under another CREATE text: the store answers from the statements there.
constexpr const char* OTHER_LAYOUT =
    "CREATE TABLE log (id INTEGER PRIMARY KEY, call TEXT NOT NULL, mode TEXT, qso_date TEXT, time_on TEXT, "
    "rst_sent TEXT, rst_rcvd TEXT, band TEXT, freq TEXT, comment TEXT, name TEXT, tx_pwr TEXT, country TEXT)";

constexpr std::pair<std::string_view, std::string_view> SORTS[] = {
    {"ID", "id"},     {"DATE", "qso_date"}, {"TIME", "time_on"}, {"CALL", "call"},     {"MODE", "mode"},
    {"BAND", "band"}, {"FREQ", "freq"},     {"NAME", "name"},    {"PWR", "tx_pwr"},    {"SNT", "rst_sent"},
    {"RCV", "rst_rcvd"}, {"COMMENT", "comment"}};

struct Layout {
  const char* what;
  const char* table_sql;  // nullptr: the table our store creates
  bool in_memory;
};

constexpr Layout LAYOUTS[] = {{"rows in memory", nullptr, true}, {"statements", OTHER_LAYOUT, false}};

std::vector<std::int64_t> listed(LogStore& store, std::string_view search, std::string_view label, bool up) {
  std::vector<std::int64_t> ids;
  for (const QsoRecord& r : store.view(search, label, up, 0).records) ids.push_back(r.id);
  return ids;
}

TEST(LogNullTexts, RowsWithNullTextsAreCountedListedAndFound) {
  std::optional<std::vector<std::vector<std::int64_t>>> memory_orders;
  for (const Layout& layout : LAYOUTS) {
    SCOPED_TRACE(layout.what);
    testing::TempDir dir;
    const std::filesystem::path file = dir / "log.db";
    if (layout.table_sql != nullptr) testing::exec_sql(file, layout.table_sql);
    std::optional<LogStore> store = LogStore::open(file);
    ASSERT_TRUE(store);
    testing::exec_sql(file, ROWS_SQL);
    {
      // NULLs alone do not send the store to the statements.
      SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
      EXPECT_EQ(LogIndex::load(db).has_value(), layout.in_memory);
    }

    LogView all = store->view("", "ID", true, 0);
    EXPECT_EQ(all.total, 5U);
    ASSERT_EQ(all.records.size(), 5U);
    QsoRecord blank;
    blank.id = 5;
    blank.call = "K1B";
    EXPECT_EQ(all.records[4], blank);  // every NULL text empty, country absent

    QsoRecord ea1zz{2, "EA1ZZ", "CW", "20240116", "0900", "59", "59", "20m", "14074000", "hello", "", "", "Spain"};
    for (const std::string_view search : {"ea1zz", "hello"}) {
      const LogView found = store->view(search, "ID", false, 0);
      EXPECT_EQ(found.total, 1U) << search;
      EXPECT_EQ(found.records, std::vector<QsoRecord>{ea1zz}) << search;
    }

    // SQLite's place for NULL: before every text, the empty one too, and before the numbers.
    EXPECT_EQ(listed(*store, "", "NAME", true), (std::vector<std::int64_t>{1, 2, 5, 3, 4}));
    EXPECT_EQ(listed(*store, "", "NAME", false), (std::vector<std::int64_t>{4, 3, 5, 2, 1}));
    EXPECT_EQ(listed(*store, "", "FREQ", true), (std::vector<std::int64_t>{1, 5, 4, 2, 3}));

    std::vector<std::vector<std::int64_t>> orders;
    for (const auto& [label, column] : SORTS) {
      for (const bool up : {true, false}) {
        for (const std::string_view search : {"", "%", "59"}) {
          const std::vector<std::int64_t> ids = listed(*store, search, label, up);
          EXPECT_EQ(store->count_qsos(search), ids.size()) << label << " " << search;
          EXPECT_EQ(ids, testing::listed_ids(file, std::string(search), column, up, {})) << label << " " << search;
          orders.push_back(ids);
        }
      }
    }
    if (memory_orders) {
      EXPECT_EQ(orders, *memory_orders) << "the two paths order the rows alike";
    } else {
      memory_orders = std::move(orders);
    }
  }
}

// A table whose freq and tx_pwr hold numbers and whose comment holds a blob, as another logger may
// keep them: every row the count finds is on the page, each cell as the exports write it.
TEST(LogNullTexts, NumbersAndBlobsAreListedAsSqliteWritesThemOut) {
  testing::TempDir dir;
  const std::filesystem::path file = dir / "log.db";
  testing::exec_sql(file,
                    "CREATE TABLE log (id INTEGER PRIMARY KEY, call TEXT, mode TEXT, qso_date TEXT, time_on TEXT, "
                    "rst_sent TEXT, rst_rcvd TEXT, band TEXT, freq REAL, comment BLOB, name TEXT, tx_pwr INTEGER, "
                    "country TEXT)");
  std::optional<LogStore> store = LogStore::open(file);
  ASSERT_TRUE(store);
  testing::exec_sql(file,
                    "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, "
                    "tx_pwr, country) VALUES "
                    "('K1A', 'CW', '20240115', '1200', '599', '599', '20m', 14074000.5, X'6869', 'Al', 100, 'USA'),"
                    "('K1B', 'CW', '20240115', '1201', '599', '599', '40m', 7074000, 'x', 'Bo', '5', X'55')");
  const LogView all = store->view("", "ID", true, 0);
  EXPECT_EQ(all.total, 2U);
  ASSERT_EQ(all.records.size(), 2U);
  EXPECT_EQ(all.records[0].freq, "14074000.5");
  EXPECT_EQ(all.records[0].comment, "hi");
  EXPECT_EQ(all.records[0].tx_pwr, "100");
  EXPECT_EQ(all.records[1].freq, "7074000.0");
  EXPECT_EQ(all.records[1].country, "U");
  for (const std::string_view search : {"", "14074", "100", "%"}) {
    const LogView found = store->view(search, "FREQ", true, 0);
    EXPECT_EQ(found.total, found.records.size()) << search;
    EXPECT_EQ(found.total, store->count_qsos(search)) << search;
  }
}

}  // namespace
}  // namespace rigpanel::logbook
