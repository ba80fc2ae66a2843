#include "logbook/country_lookup.h"

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

#include "logbook/cty_dat.h"
#include "support/cat/log_capture.h"
#include "support/logbook/logbook_fixtures.h"

namespace rigpanel::logbook {
namespace {

using testing::exec_sql;
using testing::TempDir;

// Only the tables and columns the lookup reads, as another producer of cty.db might write them.
constexpr const char* FIXTURE_SQL = R"sql(
CREATE TABLE entities (id INTEGER PRIMARY KEY, country TEXT, continent TEXT, time_offset);
CREATE TABLE prefixes (entity_id INTEGER, prefix TEXT);
INSERT INTO entities VALUES
  (1, 'United States', 'NA', 5), (2, 'Zero Land', 'NA', 5.5), (3, 'Spain', 'EU', -1),
  (4, 'Greenwich', 'EU', 0), (5, 'Null Offset', 'AF', NULL), (6, 'Text Offset', 'AF', 'one'),
  (7, 'Wild', 'OC', 1), (8, NULL, 'AS', 3);
INSERT INTO prefixes VALUES
  (1, 'N'), (2, 'N0'), (3, 'EA'), (4, 'G'), (5, 'ZS'), (6, 'ZR'), (7, 'V_2'), (8, 'JA');
)sql";

class CountryLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { exec_sql(db_, FIXTURE_SQL); }

  TempDir dir_;
  std::filesystem::path db_ = dir_ / "cty.db";
};

TEST_F(CountryLookupTest, LongestMatchingPrefixWins) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"N0CALL", "Zero Land (NA / 5.5)"},
      {"N1ABC", "United States (NA / 5)"},
      {"n0call", "Zero Land (NA / 5.5)"},  // LIKE folds ASCII case
      {"EA4XYZ", "Spain (EU / -1)"},
      {"G4ABC", "Greenwich (EU / 0)"},
      {"VK2ABC", "Wild (OC / 1)"},  // "_" in a stored prefix is a wildcard
      {"N", "United States (NA / 5)"},
      {"ZS6ABC", ""},  // NULL offset
      {"ZR1ABC", ""},  // text offset
      {"JA1ABC", ""},  // NULL country
      {"XX1ABC", ""},
      {"", ""},
      {"x' OR 1=1 --", ""},
  };
  for (const auto& [key, info] : cases) {
    EXPECT_EQ(lookup_country(key, db_), info) << key;
  }
}

TEST_F(CountryLookupTest, ExactCallsMatchWholeCallsOnly) {
  exec_sql(db_,
           "CREATE TABLE exact_calls (entity_id INTEGER, call TEXT COLLATE NOCASE);"
           "INSERT INTO exact_calls VALUES (3, 'N0XYZ/MM'), (5, 'N0BAD')");
  EXPECT_EQ(lookup_country("N0XYZ/MM", db_), "Spain (EU / -1)");
  EXPECT_EQ(lookup_country("n0xyz/mm", db_), "Spain (EU / -1)");
  EXPECT_EQ(lookup_country("N0XYZ/MMA", db_), "Zero Land (NA / 5.5)");
  EXPECT_EQ(lookup_country("N0XYZ", db_), "Zero Land (NA / 5.5)");
  EXPECT_EQ(lookup_country("N0BAD", db_), "");  // an unusable exact row is not papered over
}

// A call with "/" is looked up by the part it is worked from; /MM and /AM are in no country.
TEST_F(CountryLookupTest, PortableCallsTakeTheCountryOfTheirPrefix) {
  exec_sql(db_,
           "CREATE TABLE exact_calls (entity_id INTEGER, call TEXT COLLATE NOCASE);"
           "INSERT INTO exact_calls VALUES (4, 'N1XYZ'), (3, 'N1XYZ/G')");
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"N1ABC/EA", "Spain (EU / -1)"},
      {"EA/N1ABC", "Spain (EU / -1)"},
      {"ea4xyz/n0", "Zero Land (NA / 5.5)"},
      {"N1ABC/VK2", "Wild (OC / 1)"},         // a wildcard prefix matches a part as it does a call
      {"EA4XYZ/XX9", "Spain (EU / -1)"},      // a part the list does not know: the home call
      {"N0CALL/P", "Zero Land (NA / 5.5)"},
      {"N0CALL/G", "Greenwich (EU / 0)"},
      {"N0CALL/MM", ""},
      {"N0CALL/AM", ""},
      {"N1XYZ/P", "Greenwich (EU / 0)"},      // the home call may be named whole
      {"N1XYZ/G", "Spain (EU / -1)"},         // and so may the call as typed
      {"N1ABC/ZS", ""},                       // a known prefix with an unusable row
      {"/", ""},
      {"//P", ""},
      {"N0CALL/", "Zero Land (NA / 5.5)"},
  };
  for (const auto& [key, info] : cases) {
    EXPECT_EQ(lookup_country(key, db_), info) << key;
  }
}

TEST_F(CountryLookupTest, MissingOrUnusableDatabasesGiveEmptyText) {
  const std::filesystem::path missing = dir_ / "missing.db";
  EXPECT_EQ(lookup_country("N0CALL", missing), "");
  EXPECT_FALSE(std::filesystem::exists(missing));  // opened read-only, never created

  testing::write_file(dir_ / "junk.db", "this is not a database file, it is only text");
  EXPECT_EQ(lookup_country("N0CALL", dir_ / "junk.db"), "");

  exec_sql(dir_ / "empty.db", "CREATE TABLE other (x)");
  EXPECT_EQ(lookup_country("N0CALL", dir_ / "empty.db"), "");

  // A NUL byte would make SQLite open "<dir>/cty.db" instead of the named file.
  const std::string with_nul = db_.string() + std::string("\0.bak", 5);
  EXPECT_EQ(lookup_country("N0CALL", with_nul), "");
}

// A country file that cannot serve lookups is named in one WARN line, on the first lookup only; a
// usable one, and a call it does not know, log nothing.
TEST_F(CountryLookupTest, AnUnusableDatabaseIsNamedOnce) {
  cat::test::take_log();  // installs the sink; earlier lines are not this test's
  const std::filesystem::path missing = dir_ / "missing.db";
  const std::filesystem::path empty = dir_ / "empty.db";
  testing::write_file(empty, "");
  const std::filesystem::path other = dir_ / "other.db";
  exec_sql(other, "CREATE TABLE other (x)");
  for (const std::filesystem::path& db : {missing, empty, other}) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lookup_country("N0CALL", db), "") << db;
    }
    const std::vector<cat::test::LogRecord> log = cat::test::take_log();
    ASSERT_EQ(log.size(), 1U) << db;
    EXPECT_EQ(log[0].level, "WARN");
    EXPECT_EQ(log[0].message.rfind("No country lookup: " + db.string() + " cannot be used (", 0), 0U)
        << log[0].message;
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(lookup_country("N0CALL", db_), "Zero Land (NA / 5.5)");
  EXPECT_EQ(lookup_country("XX1ABC", db_), "");
  EXPECT_EQ(lookup_country("ZS6ABC", db_), "");  // an unusable row is no unusable file
  EXPECT_EQ(cat::test::take_log(), std::vector<cat::test::LogRecord>{});
}

// A country file of the test's own, so an update of the installed list cannot move the answers. Its
// offsets count hours west of Greenwich as positive, as the real file does.
constexpr std::string_view OWN_CTY_DAT =
    "Spain:                    14:  37:  EU:   40.32:     3.43:    -1.0:  EA:\n"
    "    EA,EB,=EA8/DL1ABC;\n"
    "Canary Islands:           33:  36:  AF:   28.32:    15.85:     0.0:  EA8:\n"
    "    EA8,EB8;\n"
    "Italy:                    15:  28:  EU:   42.82:   -12.58:    -1.0:  I:\n"
    "    I;\n"
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"
    "    IT9;\n"
    "Asiatic Russia:           17:  30:  AS:   55.88:   -84.08:    -7.0:  UA9:\n"
    "    UA9(17)[30],UA0{EU}~-10.0~;\n"
    "India:                    22:  41:  AS:   22.50:   -77.58:    -5.5:  VU:\n"
    "    VU;\n"
    "Nepal:                    22:  42:  AS:   27.70:   -85.33:   -5.75:  9N:\n"
    "    9N;\n"
    "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"
    "    KH6,NH6;\n"
    "Canada:                   05:  09:  NA:   44.35:    78.75:     5.0:  VE:\n"
    "    VE,VO1~3.5~,=KH6/VE3ABC;\n";

// The answers for OWN_CTY_DAT: UTC offsets in the usual sign, east positive.
constexpr std::pair<std::string_view, std::string_view> OWN_ANSWERS[] = {
    {"EA4XYZ", "Spain (EU / 1)"},
    {"EA8ABC", "Canary Islands (AF / 0)"},  // not "-0"
    {"EA8/DL1ABC", "Spain (EU / 1)"},      // an exact call beats the longer prefix ...
    {"EA8/DL1ABCD", "Canary Islands (AF / 0)"},  // ... and is no prefix itself
    {"I1ABC", "Italy (EU / 1)"},
    {"IT9ABC", "Sicily (EU / 1)"},
    {"UA9ABC", "Asiatic Russia (AS / 7)"},
    {"UA0ABC", "Asiatic Russia (EU / 10)"},  // continent and offset overridden
    {"VU2ABC", "India (AS / 5.5)"},
    {"9N1ABC", "Nepal (AS / 5.75)"},
    {"KH6XYZ", "Hawaii (OC / -10)"},
    {"VE3ABC", "Canada (NA / -5)"},
    {"VO1ABC", "Canada (NA / -3.5)"},
    {"KH6/VE3ABC", "Canada (NA / -5)"},
    {"KH6/VE3ABCD", "Hawaii (OC / -10)"},
    {"XX1ABC", ""},
};

// Runs the build's converter; its output, and whether it succeeded.
std::pair<std::string, bool> run_converter(const std::filesystem::path& dat,
                                           const std::filesystem::path& db) {
  const std::string command = std::string("'") + RIGPANEL_MAKE_CTY_DB + "' '" + dat.string() +
                              "' '" + db.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return {"cannot start the converter", false};
  std::string output;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  return {output, ::pclose(pipe.release()) == 0};
}

TEST(CountryLookupConverted, TheConverterWritesUtcOffsetsPrefixesAndExactCalls) {
  TempDir dir;
  testing::write_file(dir / "cty.dat", OWN_CTY_DAT);
  const std::filesystem::path db = dir / "cty.db";
  const auto [output, ok] = run_converter(dir / "cty.dat", db);
  ASSERT_TRUE(ok) << output;
  EXPECT_EQ(output, "make_cty_db: 11 entities, 16 prefixes and calls\n");
  for (const auto& [key, info] : OWN_ANSWERS) {
    EXPECT_EQ(lookup_country(key, db), info) << key;
  }
  // The offsets are stored as numbers, so the exact half and quarter hours survive the sign change.
  EXPECT_EQ(testing::query_text(db, "SELECT typeof(time_offset) || ' ' || time_offset FROM entities "
                                    "WHERE country = 'Nepal'"),
            "real 5.75");

  // A malformed file leaves the previous database whole.
  testing::write_file(dir / "bad.dat", "Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA:\n EA,EB");
  const auto [bad_output, bad_ok] = run_converter(dir / "bad.dat", db);
  EXPECT_FALSE(bad_ok);
  EXPECT_NE(bad_output.find("record 1: no closing ';'"), std::string::npos) << bad_output;
  EXPECT_EQ(lookup_country("KH6XYZ", db), "Hawaii (OC / -10)");
}

TEST(CountryLookupConverted, WritingAgainReplacesTheFileWhole) {
  TempDir dir;
  std::string error;
  const std::optional<CtyData> data = parse_cty_dat(OWN_CTY_DAT, error);
  ASSERT_TRUE(data) << error;
  const std::filesystem::path db = dir / "cty.db";
  ASSERT_TRUE(write_cty_db(*data, db, error)) << error;
  ASSERT_TRUE(write_cty_db(*data, db, error)) << error;
  EXPECT_EQ(testing::query_text(db, "SELECT count(*) FROM prefixes"), "14");
  EXPECT_EQ(testing::query_text(db, "SELECT count(*) FROM exact_calls"), "2");
  EXPECT_FALSE(std::filesystem::exists(dir / "cty.db.partial"));
  EXPECT_EQ(lookup_country("VU2ABC", db), "India (AS / 5.5)");
}

// The database the build ships, asked only what will not change with a new country list: these
// calls' countries and their UTC offsets.
TEST(CountryLookupBuilt, KnowsCommonCallsWithTheirUtcOffsets) {
  const std::filesystem::path db = RIGPANEL_CTY_DB;
  ASSERT_TRUE(std::filesystem::is_regular_file(db)) << db;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"DL1ABC", "Fed. Rep. of Germany (EU / 1)"},
      {"KH6XYZ", "Hawaii (OC / -10)"},
      {"VE3ABC", "Canada (NA / -5)"},
      {"G4ABC", "England (EU / 0)"},
      {"VU2ABC", "India (AS / 5.5)"},
  };
  for (const auto& [key, info] : cases) {
    EXPECT_EQ(lookup_country(key, db), info) << key;
  }
}

TEST(CountryLookupBuilt, PortableCallsGetTheCountryTheyAreWorkedFrom) {
  const std::filesystem::path db = RIGPANEL_CTY_DB;
  ASSERT_TRUE(std::filesystem::is_regular_file(db)) << db;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"W1AW/KH6", "Hawaii (OC / -10)"},
      {"KH6/W1AW", "Hawaii (OC / -10)"},
      {"VE3ABC/W4", "United States of America (NA / -5)"},
      {"EA8/DL1ABC", "Canary Islands (AF / 0)"},
      {"DL/G3ABC", "Fed. Rep. of Germany (EU / 1)"},
      {"DL/G3ABC/P", "Fed. Rep. of Germany (EU / 1)"},
      {"G3ABC/P", "England (EU / 0)"},
      {"DL1ABC/QRP", "Fed. Rep. of Germany (EU / 1)"},
      {"DL1ABC/M", "Fed. Rep. of Germany (EU / 1)"},  // M alone is England's prefix
      {"DL1ABC/MM", ""},
      {"JA1ABC", "Japan (AS / 9)"},
  };
  for (const auto& [key, info] : cases) {
    EXPECT_EQ(lookup_country(key, db), info) << key;
  }
}

}  // namespace
}  // namespace rigpanel::logbook
