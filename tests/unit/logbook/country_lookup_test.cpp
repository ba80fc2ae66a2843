/*
 * Tests that the country database is looked for as cty.db beside the executable, or bare cty.db
 * when there is no path or no directory. Also tests that format_country_info writes "name
 * (continent / offset)".
 */
#include "logbook/country_lookup.h"

#include <gtest/gtest.h>

namespace rigpanel::logbook {
namespace {

// The no-argument form is compared against /proc/self/exe, so this check needs Linux procfs.
TEST(CountryDbPath, SitsBesideTheExecutable) {
  EXPECT_EQ(country_db_path_for(std::filesystem::path("/opt/rigpanel/bin/rigpanel")),
            "/opt/rigpanel/bin/cty.db");
  EXPECT_EQ(country_db_path_for(std::filesystem::path("rigpanel")), "cty.db");
  EXPECT_EQ(country_db_path_for(std::nullopt), "cty.db");
  EXPECT_EQ(country_db_path().parent_path(), std::filesystem::canonical("/proc/self/exe").parent_path());
}

// Offsets print as the shortest exact plain decimal: 5 not 5.0, 1e20 as 21 digits.
TEST(CountryInfo, WritesTheOffsetAsItsShortestExactText) {
  const std::pair<double, std::string_view> cases[] = {
      {5, "5"},      {-3.5, "-3.5"}, {0, "0"},     {5.75, "5.75"}, {-10, "-10"},
      {0.1, "0.1"},  {123456789, "123456789"},
      // Plain decimals at any size, never an exponent.
      {1e16, "10000000000000000"}, {1e20, "100000000000000000000"}, {0.00001, "0.00001"},
      {-2.5e-7, "-0.00000025"},
  };
  for (const auto& [offset, text] : cases) {
    EXPECT_EQ(format_country_info("Spain", "EU", offset), "Spain (EU / " + std::string(text) + ")")
        << offset;
  }
}

}  // namespace
}  // namespace rigpanel::logbook
