/*
 * Integration tests that drive LogStore against a real SQLite file in a per-test temporary
 * directory, covering opening, inserting, searching, sorting, paging, the call history and the
 * data version. The fixture opens the store lazily on the first store() call, so a test can first
 * put files in place, or create the table and then write rows through separate connections with
 * exec_sql. Support helpers such as query_text, count_statement and listed_ids read the same file
 * independently and build the expected results from plain statements. Results are compared as id
 * lists, since ids count from 1 in insertion order.
 */
#include "logbook/log_store.h"

#include <unistd.h>

#include <set>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "logbook/log_schema.h"
#include "support/cat/log_capture.h"
#include "support/logbook/log_statements.h"
#include "support/logbook/logbook_fixtures.h"

namespace rigpanel::logbook {
namespace {

using testing::count_statement;
using testing::exec_sql;
using testing::listed_ids;
using testing::query_text;
using testing::sample_qso;
using testing::TempDir;

// Keeps only the ids, in page order, so a whole page can be checked against one vector; no records
// give an empty vector.
std::vector<std::int64_t> ids(const std::vector<QsoRecord>& records) {
  std::vector<std::int64_t> out;
  for (const QsoRecord& r : records) {
    out.push_back(r.id);
  }
  return out;
}

class LogStoreTest : public ::testing::Test {
 protected:
  // The first call opens log.db and keeps it in store_, and later calls reuse it. After
  // store_.reset() the next call opens the file again.
  LogStore& store() {
    if (!store_) {
      store_ = LogStore::open(db_file());
    }
    return *store_;
  }
  // The same path serves store(), the default open in the working directory and the support
  // helpers.
  std::filesystem::path db_file() const { return dir_ / "log.db"; }

  // Stores the contacts in order, so that ids count from 1.
  void add(std::initializer_list<NewQso> qsos) {
    for (const NewQso& qso : qsos) {
      // A fatal assertion here returns only from add, not from the calling test; the call sign is
      // streamed to name the contact that failed.
      ASSERT_TRUE(store().insert_qso(qso)) << qso.call;
    }
  }

  // gtest builds a fresh fixture for each test, so each test gets its own directory and database.
  TempDir dir_;
  std::optional<LogStore> store_;
};

TEST_F(LogStoreTest, CreatesTheTableWithItsLaidOutTextAndKeepsAnExistingOne) {
  ASSERT_TRUE(LogStore::open(db_file()));
  EXPECT_EQ(query_text(db_file(), "SELECT sql FROM sqlite_master WHERE name = 'log'"), log_stored_sql());
  EXPECT_EQ(query_text(db_file(), "SELECT count(*) FROM sqlite_master WHERE type = 'table'"),
            "2");  // log and SQLite's own sqlite_sequence

  add({sample_qso("N0CALL")});
  // Drops the fixture's store so that the reopen below is the only open store on the file.
  store_.reset();
  std::optional<LogStore> reopened = LogStore::open(db_file());
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->count_qsos(""), 1U);
}

TEST_F(LogStoreTest, OpensLogDbInTheWorkingDirectoryByDefault) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  // The result is kept in a bool so that the working directory is put back before any check runs.
  const bool opened = LogStore::open().has_value();
  std::filesystem::current_path(before);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(std::filesystem::is_regular_file(db_file()));
}

TEST_F(LogStoreTest, GivesNoStoreWhenTheFileOrTableCannotBeMade) {
  const std::filesystem::path junk = dir_ / "junk.db";
  testing::write_file(junk, "not a database at all, not at all");
  // A directory named log.db makes the first case fail with "Is a directory".
  std::filesystem::create_directory(dir_ / "log.db");
  struct Case {
    std::filesystem::path file;
    std::string_view why;
  };
  // The NUL case passes an explicit length of 12 so that the embedded NUL and the text after it
  // are kept in the path.
  const Case cases[] = {
      {dir_ / "log.db", "unable to open database file (Is a directory)"},
      {dir_ / "missing-folder" / "log.db", "unable to open database file (No such file or directory)"},
      {std::string("log.db\0other", 12), "the file name holds a NUL byte"},
      {"", "no file name"},
      {junk, "file is not a database"},
  };
  for (const Case& c : cases) {
    std::string why;
    // why is filled with the reason when open gives no store.
    EXPECT_FALSE(LogStore::open(c.file, &why)) << c.file;
    EXPECT_EQ(why, c.why) << c.file;
  }
  // A file that is not a database is left as it was.
  EXPECT_EQ(testing::read_file(junk), "not a database at all, not at all");
}

TEST_F(LogStoreTest, InsertStoresTwelveTextValuesAndMovesTheDataVersion) {
  NewQso qso = sample_qso("N0CALL");
  qso.comment = "it's 'quoted'; DROP TABLE log; --";
  qso.name = "J\xC3\xBCrgen";
  qso.country = "Spain";
  // Reading the version twice with no change between must give the same value; a single insert
  // then moves it by exactly one.
  const std::uint64_t before = store().data_version();
  EXPECT_EQ(store().data_version(), before);
  add({qso});
  EXPECT_EQ(store().data_version(), before + 1);
  // tx_pwr, which sample_qso leaves unset, is stored as empty text and not NULL, so all three
  // columns report text.
  EXPECT_EQ(query_text(db_file(),
                       "SELECT group_concat(t, ',') FROM (SELECT typeof(call) AS t FROM log UNION ALL "
                       "SELECT typeof(tx_pwr) FROM log UNION ALL SELECT typeof(country) FROM log)"),
            "text,text,text");
  const std::vector<QsoRecord> page = store().load_page("", "ID", false, 0);
  ASSERT_EQ(page.size(), 1U);
  EXPECT_EQ(page[0], (QsoRecord{1, "N0CALL", "SSB", "20240115", "143210", "59", "57", "20m",
                                "14074000", qso.comment, qso.name, "", "Spain"}));
}

TEST_F(LogStoreTest, FailedInsertReportsFailureAndLosesNothing) {
  add({sample_qso("AA1A"), sample_qso("BB2B")});
  exec_sql(db_file(),
           "CREATE TRIGGER refuse BEFORE INSERT ON log WHEN NEW.call = 'BAD' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const std::uint64_t before = store().data_version();
  // Discards earlier log records so that only what the failed insert logs is checked.
  cat::test::take_log();
  EXPECT_FALSE(store().insert_qso(sample_qso("BAD")));
  const std::vector<cat::test::LogRecord> log = cat::test::take_log();
  ASSERT_EQ(log.size(), 1U);
  EXPECT_EQ(log[0].level, "ERROR");
  EXPECT_NE(log[0].message.find("refused"), std::string::npos) << log[0].message;
  EXPECT_EQ(store().data_version(), before);
  EXPECT_EQ(store().count_qsos(""), 2U);
  EXPECT_TRUE(store().insert_qso(sample_qso("CC3C")));
  // The aborted insert used up no id, so the next contact still gets 3.
  EXPECT_EQ(ids(store().load_page("", "ID", true, 0)), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(LogStoreTest, InsertWaitsForAnotherWriterThenFailsCleanly) {
  add({sample_qso("AA1A")});
  SQLite::Database other(db_file().string(), SQLite::OPEN_READWRITE);
  // The other connection holds an exclusive lock, so the insert cannot write until it ends.
  other.exec("BEGIN EXCLUSIVE");
  EXPECT_FALSE(store().insert_qso(sample_qso("BB2B")));  // after the busy timeout
  other.exec("ROLLBACK");
  // Once the lock is gone the same store writes again without reopening.
  EXPECT_TRUE(store().insert_qso(sample_qso("BB2B")));
  EXPECT_EQ(store().count_qsos(""), 2U);
}

TEST_F(LogStoreTest, SearchMatchesElevenColumnsAsLikePatterns) {
  NewQso abc = sample_qso("W1AW", "20230301", "090000");
  abc.comment = "abc";
  abc.country = "United States";
  NewQso eva = sample_qso("DL1ABC", "20230302", "100000");
  eva.name = "\xC3\x89VA";  // ÉVA
  eva.mode = "CW";
  add({sample_qso("N0CALL"), abc, eva});
  struct Case {
    std::string_view search;
    std::vector<std::int64_t> ids;  // ascending
  };
  // "a_c" matches the comment "abc" and the call "DL1ABC" because "_" matches any single character
  // and the match ignores ASCII case. The SQL-looking strings match nothing, and the count of 3
  // afterwards shows the table is intact.
  const Case cases[] = {
      {"", {1, 2, 3}},
      {"n0c", {1}},           // ASCII case folds
      {"20240115", {1}},      // by qso_date
      {"a_c", {2, 3}},        // "_" is a wildcard: abc, DL1ABC
      {"%", {1, 2, 3}},
      {"cw", {3}},
      {"United", {}},         // country is not searched
      {"\xC3\xA9va", {}},     // no folding beyond ASCII
      {"x' OR 1=1 --", {}},
      {"'); DROP TABLE log; --", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store().count_qsos(c.search), c.ids.size()) << c.search;
    EXPECT_EQ(ids(store().load_page(c.search, "ID", true, 0)), c.ids) << c.search;
  }
  EXPECT_EQ(store().count_qsos(""), 3U);
}

TEST_F(LogStoreTest, SortsByTheLabelsColumnInEitherDirection) {
  NewQso a = sample_qso("CCC", "20240103", "120000");
  a.freq = "7074000";
  a.name = "Zed";
  NewQso b = sample_qso("AAA", "20240101", "230000");
  b.freq = "14074000";
  b.name = "Ann";
  NewQso c = sample_qso("BBB", "20240102", "010000");
  c.freq = "3573000";
  c.name = "Max";
  add({a, b, c});
  struct Case {
    std::string_view label;
    bool ascending;
    std::vector<std::int64_t> ids;
  };
  // FREQ sorts as a number: 3573000 (id 3) < 7074000 (id 1) < 14074000 (id 2). As text it would
  // give 2, 3, 1. The blank label, the SQL-looking labels and COUNTRY all order like DATE:
  // 20240101 (id 2), 20240102 (id 3), 20240103 (id 1).
  const Case cases[] = {
      {"ID", false, {3, 2, 1}},
      {"ID", true, {1, 2, 3}},
      {"CALL", true, {2, 3, 1}},
      {"DATE", false, {1, 3, 2}},
      {"TIME", true, {3, 1, 2}},
      {"NAME", true, {2, 3, 1}},
      {"FREQ", true, {3, 1, 2}},  // by number: 3573000 < 7074000 < 14074000
      {"COUNTRY", true, {2, 3, 1}},
      {" ", false, {1, 3, 2}},
      {"id; DROP TABLE log", true, {2, 3, 1}},
      {"call DESC, (SELECT 1)", true, {2, 3, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(store().load_page("", c.label, c.ascending, 0)), c.ids) << c.label;
  }
  EXPECT_EQ(store().count_qsos(""), 3U);
}

TEST_F(LogStoreTest, PagesOfTwentyCoverTiedRowsWithoutGapsOrRepeats) {
  // One statement, so that 45 inserts do not mean 45 syncs.
  store();
  // The dates cycle through three values, so 15 rows share each date and sorting by DATE leaves
  // many ties.
  exec_sql(db_file(),
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45) "
           "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, "
           "comment, name, tx_pwr, country) SELECT 'K' || i, 'SSB', '2024011' || (i % 3), '120000', "
           "'59', '59', '20m', '14074000', '', '', '', '' FROM n");
  EXPECT_EQ(store().count_qsos(""), 45U);
  std::set<std::int64_t> seen;
  const std::size_t sizes[] = {20, 20, 5, 0};
  for (std::uint64_t page = 0; page < 4; ++page) {
    // load_page takes a row offset, so each page starts at page times LOG_PAGE_SIZE. The sizes 20,
    // 20, 5, 0 and the set of seen ids show that ties keep one order from page to page.
    const std::vector<QsoRecord> records = store().load_page("", "DATE", false, page * LOG_PAGE_SIZE);
    EXPECT_EQ(records.size(), sizes[page]);
    for (const QsoRecord& r : records) {
      EXPECT_TRUE(seen.insert(r.id).second) << r.id;
    }
  }
  EXPECT_EQ(seen.size(), 45U);
  EXPECT_EQ(store().load_page("", "ID", true, 40).front().id, 41);
  // An offset past every row gives an empty page.
  EXPECT_TRUE(store().load_page("", "ID", true, UINT64_MAX).empty());
  // "K1" matches K1 and K10 to K19: 1 + 10 = 11 rows.
  EXPECT_EQ(store().count_qsos("K1"), 11U);
  EXPECT_EQ(store().load_page("K1", "ID", true, 0).size(), 11U);
}

TEST_F(LogStoreTest, PagesAndCountsMatchThePlainPagedStatements) {
  store();
  // Many ties, rows of other tools with NULLs, numbers and blobs, gaps in the ids, and an index
  // another program put on two columns (which on its own would turn the order of ties round).
  exec_sql(db_file(),
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 130) "
           "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, "
           "comment, name, tx_pwr, country) SELECT 'K' || (i % 4), "
           "CASE i % 3 WHEN 0 THEN 'SSB' WHEN 1 THEN 'cw' ELSE NULL END, '2024011' || (i % 3), "
           "'12000' || (i % 2), '59', '5' || (i % 5), '20m', "
           "CASE i % 11 WHEN 0 THEN X'00' WHEN 1 THEN 7074000 ELSE '14074000' END, "
           "CASE WHEN i % 7 = 0 THEN 'a_c' ELSE 'abc' END, "
           "CASE WHEN i % 13 = 0 THEN NULL ELSE 'Ann' END, '', "
           "CASE WHEN i % 2 = 0 THEN NULL ELSE 'Spain' END FROM n; "
           "DELETE FROM log WHERE id % 17 = 0; "
           "CREATE INDEX other_tool_by_date ON log (qso_date); "
           "CREATE INDEX other_tool_by_call ON log (call)");
  // COUNTRY is expected to order by qso_date, as in the sort test above.
  const std::pair<std::string_view, std::string_view> sorts[] = {
      {"ID", "id"},          {"DATE", "qso_date"}, {"TIME", "time_on"}, {"CALL", "call"},
      {"MODE", "mode"},      {"BAND", "band"},     {"FREQ", "freq"},    {"NAME", "name"},
      {"PWR", "tx_pwr"},     {"SNT", "rst_sent"},  {"RCV", "rst_rcvd"}, {"COMMENT", "comment"},
      {"COUNTRY", "qso_date"}};
  const std::string searches[] = {"", "k1", "a_c", "%", "7074", "ssb"};
  for (const std::string& search : searches) {
    const std::uint64_t total = count_statement(db_file(), search);
    EXPECT_EQ(store().count_qsos(search), total) << search;
    for (const auto& [label, column] : sorts) {
      for (const bool ascending : {true, false}) {
        // The loop includes the page that starts at total, so a total that is a multiple of 20
        // also checks one empty page past the end.
        for (std::uint64_t page = 0; page * LOG_PAGE_SIZE <= total; ++page) {
          const std::vector<std::int64_t> expected =
              listed_ids(db_file(), search, column, ascending,
                         testing::Limit{20, static_cast<std::int64_t>(page * LOG_PAGE_SIZE)});
          // view takes a page number, while load_page takes a row offset. The second check uses an
          // offset 3 rows past each page start, which falls off the page boundaries.
          const LogView view = store().view(search, label, ascending, page);
          EXPECT_EQ(view.total, total);
          EXPECT_EQ(ids(view.records), expected)
              << "search " << search << ", " << label << (ascending ? " ASC" : " DESC") << ", page "
              << page;
          EXPECT_EQ(ids(store().load_page(search, label, ascending, page * LOG_PAGE_SIZE + 3)),
                    listed_ids(db_file(), search, column, ascending,
                               testing::Limit{20, static_cast<std::int64_t>(page * LOG_PAGE_SIZE + 3)}));
        }
      }
    }
  }
}

TEST_F(LogStoreTest, RowsOfOtherToolsAllShow) {
  store();
  exec_sql(db_file(),
           "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, "
           "name, tx_pwr, country) VALUES "
           "('A1', 'SSB', '20240101', '1200', '', '', '', '', '', 'x', '', NULL),"    // NULL country
           "('A2', 'SSB', '20240101', '1200', '', '', '', '', '', NULL, '', ''),"     // NULL name
           "('A3', 'SSB', '20240101', '1200', '', '', '', 14074000, '', '', '', ''),"  // made text
           "('A4', 'SSB', '20240101', '1200', '', '', '', X'00', '', '', '', ''),"     // blob
           "('A5', 'SSB', '20240101', '1200', '', '', '', '', '', '', '', '')");
  const std::vector<QsoRecord> page = store().load_page("", "ID", true, 0);
  EXPECT_EQ(ids(page), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  // A NULL country stays an empty optional, whereas a NULL name becomes empty text.
  EXPECT_EQ(page[0].country, std::nullopt);
  EXPECT_EQ(page[1].name, "");  // NULL reads as empty text
  EXPECT_EQ(page[2].freq, "14074000");  // the column's text affinity stored the number as text
  EXPECT_EQ(page[3].freq, std::string(1, '\0'));  // a blob reads as its bytes, as the exports write it
  EXPECT_EQ(page[4].country, "");
  EXPECT_EQ(store().count_qsos(""), 5U);
}

TEST_F(LogStoreTest, HistoryCountsExactCallMatchesAndShowsTheNewest) {
  NewQso blank = sample_qso("EMPTY", "", "");
  NewQso short_time = sample_qso("SHORT", "20231231", "2359");
  add({sample_qso("N0CALL", "20231120", "235959"), sample_qso("N0CALL", "20240115", "143210"),
       sample_qso("N0CALLX"), blank, short_time});
  struct Case {
    std::string_view key;
    QsoHistory history;
  };
  // The newest N0CALL contact, 20240115 143210, is shown as "2024-01-15 14:32" with its seconds
  // dropped. Blank date and time leave only the separating space. No match gives two empty
  // strings, not "0".
  const Case cases[] = {
      {"N0CALL", {"2", "2024-01-15 14:32"}},
      {"n0call", {"", ""}},  // exact, case-sensitive
      {"N0CAL", {"", ""}},
      {"EMPTY", {"1", " "}},
      {"SHORT", {"1", "2023-12-31 23:59"}},
      {"", {"", ""}},
      {"x' OR 1=1 --", {"", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store().lookup_history(c.key), c.history) << c.key;
  }
}

TEST_F(LogStoreTest, StatementsOnABrokenTableGiveNeutralResults) {
  store();
  exec_sql(db_file(), "DROP TABLE log; CREATE TABLE log (call TEXT)");
  // Each failed read moves the data version, so that a caller keeping results until the version
  // moves asks again on its next frame.
  std::uint64_t version = store().data_version();
  EXPECT_EQ(store().count_qsos(""), 0U);
  EXPECT_GT(store().data_version(), version);
  version = store().data_version();
  EXPECT_EQ(store().count_qsos("x"), 0U);
  EXPECT_TRUE(store().load_page("", "ID", false, 0).empty());
  EXPECT_GT(store().data_version(), version);
  EXPECT_EQ(store().lookup_history("N0CALL"), QsoHistory{});
  // A failed insert leaves the version alone, unlike the failed reads above.
  const std::uint64_t before = store().data_version();
  EXPECT_FALSE(store().insert_qso(sample_qso("N0CALL")));
  EXPECT_EQ(store().data_version(), before);
}

TEST_F(LogStoreTest, ViewClampsThePageAndFollowsEveryChange) {
  add({sample_qso("AA1A"), sample_qso("BB2B")});
  // With 2 rows there is only page 0, so asking for page 7 gives page 0 and its records.
  LogView view = store().view("", "ID", false, 7);
  EXPECT_EQ(view.total, 2U);
  EXPECT_EQ(view.page, 0U);
  EXPECT_EQ(ids(view.records), (std::vector<std::int64_t>{2, 1}));

  // Our own save and another program's commit both show at once, and both move the version.
  std::uint64_t version = store().data_version();
  add({sample_qso("CC3C")});
  EXPECT_EQ(store().count_qsos(""), 3U);
  EXPECT_GT(store().data_version(), version);
  version = store().data_version();
  // A commit made through a separate connection also moves the version.
  exec_sql(db_file(), "INSERT INTO log (call) VALUES ('DD4D'); DELETE FROM log WHERE call = 'AA1A'");
  EXPECT_GT(store().data_version(), version);
  // After AA1A is deleted the calls sort as BB2B, CC3C, DD4D, which are ids 2, 3 and 4.
  view = store().view("", "CALL", true, 0);
  EXPECT_EQ(view.total, 3U);
  // DD4D's NULL texts read as empty: counted and listed.
  EXPECT_EQ(ids(view.records), (std::vector<std::int64_t>{2, 3, 4}));
  EXPECT_EQ(store().view("BB", "ID", true, 0).total, 1U);
  // Asking for page 3 of a search with no matches gives no records.
  EXPECT_EQ(store().view("zzz", "ID", true, 3).records.size(), 0U);
}

}  // namespace
}  // namespace rigpanel::logbook
