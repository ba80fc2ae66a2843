/*
 * Tests parse_cty_dat on cty.dat-style text. In it, each record is an eight-field colon-separated
 * header followed by comma-separated prefixes ending at ';'. On success it returns entities and
 * prefixes; on failure it returns nothing and writes a message naming the record, counted from 1.
 */
#include "logbook/cty_dat.h"

#include <gtest/gtest.h>

namespace rigpanel::logbook {
namespace {

// Spain has '='-marked exact calls with (zone) and [zone] suffixes; Sicily's primary prefix
// carries a '*' and its record ends in CRLF; Russia spans three lines and adds continent and
// ~offset~ overrides.
constexpr std::string_view FIXTURE =
    "Spain:                    14:  37:  EU:   40.32:     3.43:    -1.0:  EA:\n"
    "    AM,AN,AO,EA,EB,EC,ED,EE,EF,EG,EH,=AO150ITU,=EF6/P(14)[37];\n"
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"
    "    IB9,ID9,IE9,IF9,II9,IJ9,IO9,IQ9,IR9,IT9,IU9,IW9,IY9;\r\n"
    "Asiatic Russia:           17:  30:  AS:   55.88:   -84.08:    -7.0:  UA9:\n"
    "    UA9(17)[30],\n"
    "    UA0{AS}~-10.0~,R8<55.0/-84.0>~-5.5~;\n";

// The prefix count is 13 for Spain (11 plain plus 2 exact), 13 for Sicily and 3 for Russia. That
// puts Russia's prefixes at indexes 26 to 28, and their third field is the entity index. Zone
// overrides such as (17)[30] add no entity, and a {AS} equal to the record's continent changes
// nothing.
TEST(CtyDat, ReadsEntitiesPrefixesExactCallsAndOverrides) {
  std::string error;
  const std::optional<CtyData> data = parse_cty_dat(FIXTURE, error);
  ASSERT_TRUE(data) << error;
  ASSERT_EQ(data->entities.size(), 5U);
  EXPECT_EQ(data->entities[0], (CtyEntity{"Spain", "EU", -1.0, "EA"}));
  EXPECT_EQ(data->entities[1], (CtyEntity{"Sicily", "EU", -1.0, "IT9"}));
  EXPECT_EQ(data->entities[2], (CtyEntity{"Asiatic Russia", "AS", -7.0, "UA9"}));
  // Overridden offsets get entities of their own; everything else is shared.
  EXPECT_EQ(data->entities[3], (CtyEntity{"Asiatic Russia", "AS", -10.0, "UA9"}));
  EXPECT_EQ(data->entities[4], (CtyEntity{"Asiatic Russia", "AS", -5.5, "UA9"}));

  ASSERT_EQ(data->prefixes.size(), 11U + 2U + 13U + 3U);
  EXPECT_EQ(data->prefixes[0], (CtyPrefix{"AM", false, 0}));
  EXPECT_EQ(data->prefixes[11], (CtyPrefix{"AO150ITU", true, 0}));
  EXPECT_EQ(data->prefixes[12], (CtyPrefix{"EF6/P", true, 0}));
  EXPECT_EQ(data->prefixes[26], (CtyPrefix{"UA9", false, 2}));
  EXPECT_EQ(data->prefixes[27], (CtyPrefix{"UA0", false, 3}));
  EXPECT_EQ(data->prefixes[28], (CtyPrefix{"R8", false, 4}));
}

// Each malformed text must fail and give exactly the listed message; the empty text has no record
// to name.
TEST(CtyDat, RejectsMalformedFilesNamingTheRecord) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "no records"},
      {"Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA:\n EA,EB", "record 1: no closing ';'"},
      {"Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA: EA;\nBad: 1: 2: EU: EA2;",
       "record 2: header has fewer than 8 fields"},
      {"Spain: 14: 37: EU: 40.32: 3.43: west: EA: EA;", "record 1: country, continent or time offset missing"},
      {"Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA: EA(14;", "record 1: bad override in EA(14"},
      {"Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA: EA~x~;", "record 1: bad time offset in EA~x~"},
      {"Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA: EA{ };", "record 1: empty continent in EA{ }"},
      {"Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA: =(14);", "record 1: empty prefix"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(parse_cty_dat(text, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

}  // namespace
}  // namespace rigpanel::logbook
