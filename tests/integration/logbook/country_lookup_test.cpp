#include "logbook/country_lookup.h"

#include <gtest/gtest.h>

#include "logbook/cty_dat.h"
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

TEST(CountryLookupConverted, ReadsWhatTheConverterWrites) {
  TempDir dir;
  std::string error;
  const std::optional<CtyData> data = parse_cty_dat(
      "Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA:\n  EA,EB,=EA8/DL1ABC;\n"
      "Canary Islands: 33: 36: AF: 28.32: 15.85: 0.0: EA8:\n  EA8,EB8;\n"
      "Asiatic Russia: 17: 30: AS: 55.88: -84.08: -7.0: UA9:\n  UA9,UA0~-10.0~;\n",
      error);
  ASSERT_TRUE(data) << error;
  const std::filesystem::path db = dir / "cty.db";
  ASSERT_TRUE(write_cty_db(*data, db, error)) << error;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"EA4XYZ", "Spain (EU / -1)"},
      {"EA8ABC", "Canary Islands (AF / 0)"},
      {"EA8/DL1ABC", "Spain (EU / -1)"},
      {"EA8/DL1ABCD", "Canary Islands (AF / 0)"},
      {"UA9ABC", "Asiatic Russia (AS / -7)"},
      {"UA0ABC", "Asiatic Russia (AS / -10)"},
  };
  for (const auto& [key, info] : cases) {
    EXPECT_EQ(lookup_country(key, db), info) << key;
  }
  // Writing again replaces the file whole.
  ASSERT_TRUE(write_cty_db(*data, db, error)) << error;
  EXPECT_EQ(testing::query_text(db, "SELECT count(*) FROM prefixes"), "6");
  EXPECT_FALSE(std::filesystem::exists(dir / "cty.db.partial"));
}

TEST(CountryLookupBuilt, KnowsWellKnownCalls) {
  const std::filesystem::path db = RIGPANEL_CTY_DB;
  ASSERT_TRUE(std::filesystem::is_regular_file(db)) << db;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"DL1ABC", "Fed. Rep. of Germany (EU / -1)"},
      {"EA4XYZ", "Spain (EU / -1)"},
      {"G4ABC", "England (EU / 0)"},
      {"JA1ABC", "Japan (AS / -9)"},
      {"K1ABC", "United States of America (NA / 5)"},
      {"N0CALL", "United States of America (NA / 5)"},
      {"VK2ABC", "Australia (OC / -10)"},
      {"KH6ABC", "Hawaii (OC / 10)"},
      {"F5ABC", "France (EU / -1)"},
      {"3D2CR", "Conway Reef (OC / -12)"},  // exact calls of the file
      {"9M4SDX", "Spratly Islands (AS / -8)"},
      {"3D2CRA", "Fiji (OC / -12)"},  // ... which are not prefixes
      {"9M4SDXA", "West Malaysia (AS / -8)"},
  };
  for (const auto& [key, info] : cases) {
    EXPECT_EQ(lookup_country(key, db), info) << key;
  }
}

}  // namespace
}  // namespace rigpanel::logbook
