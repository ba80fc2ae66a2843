#include "logbook/country_lookup.h"

#include <gtest/gtest.h>

namespace rigpanel::logbook {
namespace {

TEST(CountryDbPath, SitsBesideTheExecutable) {
  EXPECT_EQ(country_db_path_for(std::filesystem::path("/opt/rigpanel/bin/rigpanel")),
            "/opt/rigpanel/bin/cty.db");
  EXPECT_EQ(country_db_path_for(std::filesystem::path("rigpanel")), "cty.db");
  EXPECT_EQ(country_db_path_for(std::nullopt), "cty.db");
  EXPECT_EQ(country_db_path().parent_path(), std::filesystem::canonical("/proc/self/exe").parent_path());
}

TEST(CountryInfo, WritesTheOffsetAsItsShortestExactText) {
  const std::pair<double, std::string_view> cases[] = {
      {5, "5"},      {-3.5, "-3.5"}, {0, "0"},     {5.75, "5.75"}, {-10, "-10"},
      {0.1, "0.1"},  {1e20, "1e+20"}, {123456789, "123456789"},
  };
  for (const auto& [offset, text] : cases) {
    EXPECT_EQ(format_country_info("Spain", "EU", offset), "Spain (EU / " + std::string(text) + ")")
        << offset;
  }
}

}  // namespace
}  // namespace rigpanel::logbook
