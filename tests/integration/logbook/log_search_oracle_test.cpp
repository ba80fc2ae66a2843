// The store's count, order and pages against the plain statements on a seeded random log whose
// texts are odd on purpose: NULLs, numbers and blobs written by other tools, non-ASCII letters in
// both cases, broken UTF-8, "%" and "_" in the data, many equal values, texts that nearly are
// numbers or band names in the columns sorted by number, gaps in the ids and indexes another
// program put on the table.
#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "logbook/log_index.h"
#include "logbook/log_store.h"
#include "support/logbook/log_statements.h"
#include "support/logbook/logbook_fixtures.h"

namespace rigpanel::logbook {
namespace {

using testing::count_statement;
using testing::Limit;
using testing::listed_ids;

// Deleting ids that are multiples of 97 removes 103 of these rows, which leaves 9897 rows with
// gaps in the ids.
constexpr int ROWS = 10000;

// Each label is paired with the column that the plain statements order by. COUNTRY and " " have no
// column of their own here, so the store is expected to order them as it orders by date.
const std::pair<std::string_view, std::string_view> SORTS[] = {
    {"ID", "id"},     {"DATE", "qso_date"}, {"TIME", "time_on"},      {"CALL", "call"},     {"MODE", "mode"},
    {"BAND", "band"}, {"FREQ", "freq"},     {"NAME", "name"},         {"PWR", "tx_pwr"},    {"SNT", "rst_sent"},
    {"RCV", "rst_rcvd"}, {"COMMENT", "comment"}, {"COUNTRY", "qso_date"}, {" ", "qso_date"}};

// One to three of these pieces are joined into each text. The pieces put LIKE wildcards, letters
// that differ only in case, and incomplete byte sequences into the data.
const std::vector<std::string> PIECES = {
    "K1",    "k1abc", "a_c",  "abc",  "AbC", "50%",  "\xC3\xA9", "\xC3\x89", "\xC3\x9C" "ber", "\xC3\xBC" "ber",
    "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "x", "X", "ssb", "SSB", "7074", "14074000", " ", "z\xC3", "\xA9",
    "\xC3\xA9\xA9", "a%c", "_"};

using namespace std::string_literals;

// For band, freq and tx_pwr: numbers in many spellings, near misses and band names.
const std::vector<std::string> NUMBERISH = {
    "0", "00", "0.0", "0.5", ".5", "5.", "007", "7", "7.0", "7.090", "7.09", "+7", "++7", "+", "-5", " 7", "7 ",
    "7x", "1e3", "inf", "nan", "1.2.3", "1.851", "14.074", "50.331", "14074000", "1851000", "7\0"s, "\0" "7"s,
    "123456789012345678901234567890", "123456789012345678901234567891", "20m", "20M", "160m", "6m", "2m",
    "10m", "2190m", "4m", "20m\0"s, "", "\xC3\xA9"};

// Columns of the insert below that sort by number.
bool sorts_by_number(int column) { return column == 7 || column == 8 || column == 11; }

// One value as another tool might store it in a text column; call is never NULL (NOT NULL).
void bind_odd_value(SQLite::Statement& insert, int index, std::mt19937& random, bool may_be_null) {
  // There are 20 kinds: 0 is NULL, 1 an integer, 2 a real, 3 a blob, 4 the empty text, and 5 to 19
  // (75%) joined pieces. When NULL is not allowed, kind 0 gives text instead.
  const unsigned kind = random() % 20;
  if (kind == 0 && may_be_null) {
    insert.bind(index);
  } else if (kind == 1) {
    // Drawing 7074000 for one integer in three, and 0 to 99 otherwise, produces many equal values.
    insert.bind(index, static_cast<std::int64_t>(random() % 3 == 0 ? 7074000 : random() % 100));
  } else if (kind == 2) {
    const double reals[] = {14074000.0, 0.1, 1e20, -3.5, 7074.0};
    insert.bind(index, reals[random() % 5]);
  } else if (kind == 3) {
    const unsigned char blob[] = {'a', 'b', 0, 0xC3, 'c'};
    // The blob is the first 1 to 5 bytes of the array, so it may contain a zero byte or a lone
    // byte.
    insert.bind(index, blob, static_cast<int>(1 + random() % sizeof blob));
  } else if (kind == 4) {
    insert.bind(index, std::string());
  } else {
    std::string text;
    for (unsigned n = 1 + random() % 3; n > 0; --n) text += PIECES[random() % PIECES.size()];
    insert.bind(index, text);
  }
}

class LogSearchOracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store creates the table first. Rows then come from a separate connection, as another
    // program would write them.
    store_ = LogStore::open(file());
    ASSERT_TRUE(store_);
    // The fixed seed makes every run build the same log.
    std::mt19937 random(20240115);
    SQLite::Database other(file().string(), SQLite::OPEN_READWRITE);
    // All 10000 inserts commit in one transaction, together with the deletions and indexes below.
    SQLite::Transaction transaction(other);
    SQLite::Statement insert(other,
                             "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, "
                             "comment, name, tx_pwr, country) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    for (int i = 0; i < ROWS; ++i) {
      for (int column = 1; column <= 12; ++column) {
        // For band, freq and tx_pwr, half the values come from NUMBERISH. A third of those get a
        // second item appended; "7" and "20m", for example, give "720m".
        if (sorts_by_number(column) && random() % 2 == 0) {
          std::string text = NUMBERISH[random() % NUMBERISH.size()];
          if (random() % 3 == 0) text += NUMBERISH[random() % NUMBERISH.size()];
          insert.bind(column, text);
        } else {
          bind_odd_value(insert, column, random, column != 1);
        }
      }
      insert.exec();
      // The statement is reset before the next row is bound.
      insert.reset();
    }
    other.exec("DELETE FROM log WHERE id % 97 = 0");
    // These indexes sit on the table the store reads, the way another program could add them.
    other.exec("CREATE INDEX other_tool_by_date ON log (qso_date)");
    other.exec("CREATE INDEX other_tool_by_call ON log (call)");
    transaction.commit();
  }

  std::filesystem::path file() const { return dir_ / "log.db"; }

  // This reads the whole order page by page, stepping the offset by LOG_PAGE_SIZE while it is
  // below the count. With a page size of 20 and 45 rows, the offsets are 0, 20 and 40.
  std::vector<std::int64_t> whole_order(const std::string& search, std::string_view label, bool ascending) {
    std::vector<std::int64_t> ids;
    const std::uint64_t total = store_->count_qsos(search);
    for (std::uint64_t offset = 0; offset < total; offset += LOG_PAGE_SIZE) {
      for (const QsoRecord& r : store_->load_page(search, label, ascending, offset)) ids.push_back(r.id);
    }
    return ids;
  }

  // The count must match the statements first, because the paging below relies on it. Then every
  // sort is checked whole in both directions, along with the first, middle and last page.
  void expect_statements_results(const std::vector<std::string>& searches) {
    for (const std::string& search : searches) {
      const std::uint64_t total = count_statement(file(), search);
      ASSERT_EQ(store_->count_qsos(search), total) << ::testing::PrintToString(search);
      // With 45 rows and pages of 20, last is 2 and the middle page is 1. With no rows, last is 0,
      // so the empty first page is checked.
      const std::uint64_t last = total == 0 ? 0 : (total - 1) / LOG_PAGE_SIZE;
      for (const auto& [label, column] : SORTS) {
        for (const bool ascending : {true, false}) {
          const std::string what =
              fmt::format("{} by {} {}", ::testing::PrintToString(search), label, ascending ? "ASC" : "DESC");
          ASSERT_EQ(whole_order(search, label, ascending), listed_ids(file(), search, column, ascending, {})) << what;
          for (const std::uint64_t page : {std::uint64_t{0}, last / 2, last}) {
            std::vector<std::int64_t> ids;
            for (const QsoRecord& r : store_->view(search, label, ascending, page).records) ids.push_back(r.id);
            // The statements are limited to 20 rows starting at the page's first row, so each view
            // page must be exactly that slice.
            EXPECT_EQ(ids, listed_ids(file(), search, column, ascending,
                                      Limit{20, static_cast<std::int64_t>(page * LOG_PAGE_SIZE)}))
                << what << ", page " << page;
          }
        }
      }
    }
  }

  testing::TempDir dir_;
  std::optional<LogStore> store_;
};

// One search a case, so that ctest -j spreads them: each compares every sort both ways.
struct OracleSearch {
  const char* name;
  std::string search;
};

// PrintTo makes gtest print the search text instead of the struct's bytes.
void PrintTo(const OracleSearch& search, std::ostream* out) { *out << ::testing::PrintToString(search.search); }

class LogSearchOracleSearchTest : public LogSearchOracleTest, public ::testing::WithParamInterface<OracleSearch> {};

// Each instance runs one search through every sort in both directions.
TEST_P(LogSearchOracleSearchTest, CountsOrdersAndPagesAreThoseOfTheStatements) {
  expect_statements_results({GetParam().search});
}

// Tests are named after the name field, because the search texts contain bytes that are not
// allowed in test names.
INSTANTIATE_TEST_SUITE_P(
    Searches, LogSearchOracleSearchTest,
    ::testing::Values(OracleSearch{"Nothing", ""}, OracleSearch{"Call", "K1ABC"}, OracleSearch{"Underscore", "a_c"},
                      OracleSearch{"Percent", "%"}, OracleSearch{"TwoUnderscores", "__"},
                      OracleSearch{"Digits", "7074"}, OracleSearch{"LowerCase", "ssb"},
                      OracleSearch{"SmallAccented", "\xC3\xA9"}, OracleSearch{"CapitalAccented", "\xC3\x89"},
                      OracleSearch{"AccentedWord", "\xC3\xBC" "ber"}, OracleSearch{"RealNumber", "14074000.0"},
                      OracleSearch{"Exponent", "1.0e+20"}, OracleSearch{"PercentAfterDigits", "50%"},
                      OracleSearch{"PercentInside", "a%c"}, OracleSearch{"BrokenUtf8", "\xC3"},
                      OracleSearch{"OneLetter", "b"}),
    [](const ::testing::TestParamInfo<OracleSearch>& info) { return std::string(info.param.name); });

// The same searches are checked after the store's own inserts, and again after another connection
// inserts, deletes and updates. Rows the store keeps in memory must follow both kinds of change.
TEST_F(LogSearchOracleTest, OwnSavesAndOtherProgramsChangesShowAtOnce) {
  const std::vector<std::string> searches = {"", "a_c", "\xC3\xA9"};
  expect_statements_results(searches);
  NewQso saved = testing::sample_qso("\xC3\xA9X1A");
  // Whole strings moved in: GCC 12 at -O3 takes assigning a short literal for an overlapping copy.
  saved.comment = std::string("a_c 50%");
  saved.name = std::string("X");
  ASSERT_TRUE(store_->insert_qso(saved));
  saved.call = std::string("K1");
  saved.qso_date = std::string();
  // The second save reuses the first contact with a new call and an empty date.
  ASSERT_TRUE(store_->insert_qso(saved));
  expect_statements_results(searches);
  testing::exec_sql(file(), "INSERT INTO log (call, name) VALUES ('x', NULL); DELETE FROM log WHERE id % 5 = 0; "
                            "UPDATE log SET comment = 'a_c' WHERE id % 7 = 0");
  expect_statements_results(searches);
}

TEST_F(LogSearchOracleTest, ATableOfAnotherLayoutGivesTheStatementsOrder) {
  // A case-blind column: the statements decide the order, not the rows in memory.
  store_.reset();
  testing::exec_sql(file(), "DROP TABLE log; CREATE TABLE log (id INTEGER PRIMARY KEY, call TEXT COLLATE NOCASE, "
                            "mode TEXT, qso_date TEXT, time_on TEXT, rst_sent TEXT, rst_rcvd TEXT, band TEXT, "
                            "freq TEXT, comment TEXT, name TEXT, tx_pwr TEXT, country TEXT); "
                            "INSERT INTO log SELECT NULL, c, '', '', '', '', '', '', '', '', '', '', '' FROM "
                            "(SELECT 'b' AS c UNION ALL SELECT 'A' UNION ALL SELECT 'a' UNION ALL SELECT 'B')");
  store_ = LogStore::open(file());
  ASSERT_TRUE(store_);
  for (const auto& [label, column] : SORTS) {
    for (const bool ascending : {true, false}) {
      // The case-blind collation on call decides the order of b, A, a and B, and the store must
      // match the statements for every label.
      EXPECT_EQ(whole_order("", label, ascending), listed_ids(file(), "", column, ascending, {})) << label;
    }
  }
}

// Every connection opened while it lives is first set up by `setup`, as on a build of SQLite that
// behaves so by default.
class EveryConnection {
 public:
  using Setup = int (*)(sqlite3* db, char** error, const void*);
  // Every connection opened after this point, by the store or by the oracle statements, first runs
  // setup.
  explicit EveryConnection(Setup setup) : setup_(setup) { sqlite3_auto_extension(reinterpret_cast<void (*)()>(setup_)); }
  // The extension is cancelled when this object goes out of scope, so later tests get plain
  // connections. Copying is deleted so the cancel runs only once.
  ~EveryConnection() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(setup_)); }
  EveryConnection(const EveryConnection&) = delete;
  EveryConnection& operator=(const EveryConnection&) = delete;

 private:
  Setup setup_;
};

int case_sensitive_like(sqlite3* db, char** error, const void*) {
  return sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, error);
}

// The value's text with every É as é.
std::string with_e_acute_folded(sqlite3_value* value) {
  // For a NULL value, sqlite3_value_text returns null, which is taken as the empty text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  std::string folded(text == nullptr ? "" : text);
  for (std::size_t at = folded.find("\xC3\x89"); at != std::string::npos; at = folded.find("\xC3\x89", at)) {
    // Only the second byte of the two-byte sequence is changed, so the length stays the same and
    // the next search continues past this match.
    folded[at + 1] = '\xA9';
  }
  return folded;
}

// like(pattern, text) as SQLite's own, folding ASCII letters, and É/é as well, as an ICU build does.
void e_acute_folding_like(sqlite3_context* context, int, sqlite3_value** arguments) {
  // Returning without setting a result gives SQL NULL, which is what LIKE gives for a NULL
  // operand.
  if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL) return;
  const std::string pattern = with_e_acute_folded(arguments[0]);
  const std::string text = with_e_acute_folded(arguments[1]);
  // SQLite calls like(pattern, text) for "text LIKE pattern". sqlite3_strlike returns 0 on a
  // match, and the escape character 0 means there is none.
  sqlite3_result_int(context, sqlite3_strlike(pattern.c_str(), text.c_str(), 0) == 0);
}

int e_acute_folding_like_setup(sqlite3* db, char**, const void*) {
  // This replaces the two-argument like on each connection, so every LIKE that connection runs
  // uses the folding above.
  return sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &e_acute_folding_like,
                                 nullptr, nullptr);
}

TEST_F(LogSearchOracleTest, ACaseSensitiveLikeKeepsTheStatements) {
  {
    SQLite::Database plain(file().string(), SQLite::OPEN_READONLY);
    EXPECT_TRUE(LogIndex::load(plain));
  }
  EveryConnection case_sensitive(&case_sensitive_like);
  {
    SQLite::Database db(file().string(), SQLite::OPEN_READONLY);
    EXPECT_FALSE(LogIndex::load(db)) << "memory folds ASCII letters, this LIKE does not";
  }
  store_.reset();
  // The store is reopened so that its connection also starts under the changed LIKE.
  store_ = LogStore::open(file());
  ASSERT_TRUE(store_);
  expect_statements_results({"k1abc", "SSB"});
}

TEST_F(LogSearchOracleTest, ALikeThatFoldsAccentedLettersKeepsTheStatements) {
  EveryConnection folding(&e_acute_folding_like_setup);
  {
    SQLite::Database db(file().string(), SQLite::OPEN_READONLY);
    EXPECT_FALSE(LogIndex::load(db)) << "memory folds ASCII letters alone, this LIKE folds an accented letter too";
  }
  // The fold is in force: both cases find the same rows.
  ASSERT_EQ(count_statement(file(), "\xC3\xA9"), count_statement(file(), "\xC3\x89"));
  store_.reset();
  store_ = LogStore::open(file());
  ASSERT_TRUE(store_);
  expect_statements_results({"\xC3\x89"});
}

// A small log whose values in one column, listed in their order (an inner list holds equal values,
// by id), are inserted backwards group by group: both the rows in memory and the statements must
// give them back in that order, either way round.
void expect_sorted(const std::string& table_sql, std::string_view label, std::string_view column,
                   const std::vector<std::vector<std::string>>& groups) {
  testing::TempDir dir;
  const std::filesystem::path file = dir / "log.db";
  if (!table_sql.empty()) testing::exec_sql(file, table_sql);
  std::optional<LogStore> store = LogStore::open(file);
  ASSERT_TRUE(store);
  const std::vector<std::string_view> columns = {"call",     "mode", "qso_date", "time_on", "rst_sent", "rst_rcvd",
                                                 "band",     "freq", "comment",  "name",    "tx_pwr",   "country"};
  std::vector<std::string> values;
  // The tested column gets the placeholder, call gets 'K1' because it may not be NULL, and every
  // other column gets ''.
  for (const std::string_view name : columns) values.emplace_back(name == column ? "?1" : name == "call" ? "'K1'" : "''");
  {
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, fmt::format("INSERT INTO log ({}) VALUES ({})", fmt::join(columns, ", "),
                                             fmt::join(values, ", ")));
    // Groups are inserted last first, each group in its listed order. The ids therefore run
    // against the expected order between groups and with it inside a group, so a sort that only
    // followed the ids would fail.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
      for (const std::string& value : *group) {
        insert.reset();
        insert.bind(1, value);
        insert.exec();
      }
    }
    transaction.commit();
  }
  std::vector<std::string> ascending;
  for (const std::vector<std::string>& group : groups) ascending.insert(ascending.end(), group.begin(), group.end());
  for (const bool up : {true, false}) {
    const std::string what = fmt::format("{} {}", label, up ? "ASC" : "DESC");
    std::vector<std::string> expected = ascending;
    // Descending is the exact reverse of the list, including the order of equal values.
    if (!up) std::reverse(expected.begin(), expected.end());
    std::vector<std::string> shown;
    std::vector<std::int64_t> ids;
    for (std::uint64_t offset = 0; offset < store->count_qsos(""); offset += LOG_PAGE_SIZE) {
      for (const QsoRecord& r : store->load_page("", label, up, offset)) {
        // The tested column's value is shown: band, freq, or tx_pwr for any other column.
        shown.push_back(column == "band" ? r.band : column == "freq" ? r.freq : r.tx_pwr);
        ids.push_back(r.id);
      }
    }
    EXPECT_EQ(shown, expected) << what;
    EXPECT_EQ(ids, listed_ids(file, "", column, up, {})) << what;
  }
}

// The same columns as ours in a table of another text: the store keeps to the statements there.
const std::string OTHER_LAYOUT =
    "CREATE TABLE log (id INTEGER PRIMARY KEY, call TEXT NOT NULL, mode TEXT, qso_date TEXT, time_on TEXT, "
    "rst_sent TEXT, rst_rcvd TEXT, band TEXT, freq TEXT, comment TEXT, name TEXT, tx_pwr TEXT, country TEXT)";

// Each inner list holds equal numbers, such as "+7", "7" and "07.0". The two 30-digit numbers
// differ only in their last digit, which a double cannot hold, yet they must sort apart and in
// this order. Texts that are not numbers follow, in byte order.
const std::vector<std::vector<std::string>> BY_NUMBER = {
    {"0", "000", "0.0", "+0"}, {"0.05"}, {"0.5", "0.50"}, {"1.851"}, {"+7", "7", "07.0"}, {"7.09", "7.090"},
    {"14.074"}, {"50.331"}, {"1851000"}, {"7074000"}, {"14074000"}, {"123456789012345678901234567890"},
    {"123456789012345678901234567891"},
    // Texts that are no number, by their bytes.
    {""}, {" 7"}, {"+"}, {"++7"}, {"-5"}, {".5"}, {"1.2.3"}, {"1e3"}, {"7\0"s}, {"7."}, {"7x"}, {"inf"}, {"nan"},
    {"\xC3\xA9"}};

TEST(LogSort, FreqAndPowerSortByNumberWithOtherTextsAfter) {
  for (const std::string& table : {std::string(), OTHER_LAYOUT}) {
    SCOPED_TRACE(table.empty() ? "rows in memory" : "statements");
    expect_sorted(table, "FREQ", "freq", BY_NUMBER);
    expect_sorted(table, "PWR", "tx_pwr", BY_NUMBER);
  }
}

TEST(LogSort, BandSortsByTheBandsFrequencyWithOtherTextsAfter) {
  // Known band names are ordered by frequency, with "160m" and "160M" counted as equal. The other
  // texts, including "2m" and "70cm", come after them in byte order.
  const std::vector<std::vector<std::string>> by_band = {
      {"2190m"}, {"630m"}, {"560m"}, {"160m", "160M"}, {"80m"}, {"60m"}, {"40m"}, {"30m"}, {"20m"}, {"17m"},
      {"15m"}, {"12m"}, {"10m"}, {"6m"}, {"4m"},
      {""}, {"14"}, {"20m\0"s}, {"20m "}, {"2m"}, {"70cm"}, {"\xC3\xA9"}};
  for (const std::string& table : {std::string(), OTHER_LAYOUT}) {
    SCOPED_TRACE(table.empty() ? "rows in memory" : "statements");
    expect_sorted(table, "BAND", "band", by_band);
  }
}

}  // namespace
}  // namespace rigpanel::logbook
