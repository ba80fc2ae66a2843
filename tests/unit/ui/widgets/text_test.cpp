// The text rules the LOG tab, the MEMORY tab and the VFO row share.
#include "ui/widgets/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace rigpanel::ui {
namespace {

TEST(Utf8, DecodesWholeCharactersAndStepsOverABadByteAlone) {
  const struct {
    std::string_view text;
    std::size_t at;
    std::int32_t cp;
    std::size_t length;
  } cases[] = {
      {"A", 0, 0x41, 1},
      {"\xC3\xA9", 0, 0xE9, 2},
      {"x\xE2\x82\xAC", 1, 0x20AC, 3},
      {"\xF0\x9F\x93\xBB", 0, 0x1F4FB, 4},
      {"\xA9z", 0, -1, 1},        // a continuation byte starts nothing
      {"\xE2\x82", 0, -1, 1},     // cut short at the end
      {"\xC0\xAF", 0, -1, 1},     // an overlong form
      {"\xED\xA0\x80", 0, -1, 1}, // a surrogate
  };
  for (const auto& c : cases) {
    const Utf8Char got = decode_utf8(c.text, c.at);
    EXPECT_EQ(got.cp, c.cp) << c.text;
    EXPECT_EQ(got.length, c.length) << c.text;
  }
}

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
