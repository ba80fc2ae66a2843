#include "logbook/portable_call.h"

#include <gtest/gtest.h>

namespace rigpanel::logbook {
namespace {

TEST(PortableCall, SplitsIntoTheHomeCallAndThePrefixesItMayBeWorkedFrom) {
  struct Case {
    std::string_view call;
    std::string_view home;
    std::vector<std::string_view> prefixes;
  };
  const Case cases[] = {
      {"JA1ABC", "JA1ABC", {}},
      {"W1AW/KH6", "W1AW", {"KH6"}},
      {"KH6/W1AW", "W1AW", {"KH6"}},
      {"VE3ABC/W4", "VE3ABC", {"W4"}},
      {"EA8/DL1ABC", "DL1ABC", {"EA8"}},
      {"DL/G3ABC/P", "G3ABC", {"DL"}},
      {"DL/G3ABC/XYZ", "G3ABC", {"DL", "XYZ"}},
      {"KH6/VE3", "VE3", {"KH6"}},  // equal lengths: the prefix is written first
      // Modifiers after the call name no country, in either case ...
      {"G3ABC/P", "G3ABC", {}},
      {"g3abc/p", "g3abc", {}},
      {"G3ABC/M", "G3ABC", {}},
      {"G3ABC/A", "G3ABC", {}},
      {"G3ABC/B", "G3ABC", {}},
      {"G3ABC/LH", "G3ABC", {}},
      {"DL1ABC/QRP", "DL1ABC", {}},
      {"DL1ABC/qrpp", "DL1ABC", {}},
      {"W1AW/7", "W1AW", {}},
      // ... while before it they are prefixes.
      {"M/DL1ABC", "DL1ABC", {"M"}},
      {"MM/DL1ABC", "DL1ABC", {"MM"}},
      {"7/W1AW", "W1AW", {"7"}},
      {"W1AW/12", "W1AW", {"12"}},
      // Empty parts and nothing left.
      {"W1AW/", "W1AW", {}},
      {"/W1AW", "W1AW", {}},
      {"//W1AW//P/", "W1AW", {}},
      {"/P", "", {}},
      {"/", "", {}},
      {"", "", {}},
      {"W1AW P", "W1AW P", {}},  // no "/": the text as it is
      {"X/Y/ZZ/Q/R/S/W1AW", "W1AW", {"X", "Y", "Q", "R"}},  // only the shortest few are tried
  };
  for (const Case& c : cases) {
    const PortableCall split = split_portable_call(c.call);
    EXPECT_EQ(split.home, c.home) << c.call;
    EXPECT_EQ(split.prefixes, c.prefixes) << c.call;
    EXPECT_FALSE(split.no_country) << c.call;
  }
}

TEST(PortableCall, AtSeaOrInTheAirIsNoCountry) {
  for (const std::string_view call : {"DL1ABC/MM", "dl1abc/am", "DL/G3ABC/MM", "G3ABC/MM/P", "/MM"}) {
    const PortableCall split = split_portable_call(call);
    EXPECT_TRUE(split.no_country) << call;
    EXPECT_EQ(split.home, "") << call;
    EXPECT_TRUE(split.prefixes.empty()) << call;
  }
  EXPECT_FALSE(split_portable_call("MM/DL1ABC").no_country);  // Scotland
  EXPECT_FALSE(split_portable_call("DL1ABC/MMA").no_country);
}

}  // namespace
}  // namespace rigpanel::logbook
