// The text rules the LOG tab, the MEMORY tab and the VFO row share.
#include "ui/widgets/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace rigpanel::ui {
namespace {

// A two-byte sequence can map to two ASCII letters, so the result may be longer than the input;
// bytes that are not UTF-8, including a sequence cut short at the end, are copied unchanged.
TEST(Utf8, UpperCaseMapsEveryCharacterAndKeepsWhatIsNoUtf8) {
  const struct {
    std::string_view in;
    std::string out;
  } cases[] = {{"dl1abc/p", "DL1ABC/P"},
               {"stra\xC3\x9F" "e", "STRASSE"},
               {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
               {"\xFF" "cw\xE2\x82", "\xFF" "CW\xE2\x82"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(to_upper(c.in), c.out) << c.in;
}

// The last case is the largest uint64_t, so the grouping must hold across all twenty digits.
TEST(Digits, GroupedByThreesFromTheRight) {
  const struct {
    std::uint64_t value;
    std::string out;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1.000"}, {14074000, "14.074.000"},
               {18446744073709551615u, "18.446.744.073.709.551.615"}};
  for (const auto& c : cases) EXPECT_EQ(group_thousands(c.value), c.out) << c.value;
}

}  // namespace
}  // namespace rigpanel::ui
