// The LOG tab's text rules, without a window or a database.
#include "ui/tabs/log/text.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/widgets/text.h"

namespace rigpanel::ui::tabs::log {
namespace {

struct TextCase {
  std::string in;
  std::string out;
};

// Digits are grouped in threes from the right with dots, and a leading plus is accepted. Zero, a
// minus sign, a decimal point or letters give empty text. The largest 64-bit value still formats,
// while one more overflows and gives empty text.
TEST(LogFormat, FrequencyGroupsDigitsAndBlanksWhatIsNoPlainNumber) {
  const TextCase cases[] = {{"14074000", "14.074.000"}, {"7000", "7.000"},    {"999", "999"},
                            {"+7074000", "7.074.000"},  {"0", ""},            {"", ""},
                            {"-5", ""},                 {"14.074", ""},       {"abc", ""},
                            {"18446744073709551615", "18.446.744.073.709.551.615"},
                            {"18446744073709551616", ""}};
  for (const TextCase& c : cases) EXPECT_EQ(frequency_text(c.in), c.out) << c.in;
}

// Dates need eight bytes and times four. 20240115X keeps its first eight bytes as 2024-01-15,
// 143210 loses its seconds as 14:32, and shorter text comes back unchanged. A two-byte é among
// those first bytes also leaves the text as it is.
TEST(LogFormat, DateAndTimeCellsCutOnlyWhereTheyCan) {
  const TextCase dates[] = {{"20240115", "2024-01-15"}, {"20240115X", "2024-01-15"}, {"2024", "2024"},
                            {"", ""},                   {"202\xC3\xA9" "0115", "202\xC3\xA9" "0115"}};
  for (const TextCase& c : dates) EXPECT_EQ(date_cell(c.in), c.out) << c.in;
  const TextCase times[] = {{"143210", "14:32"}, {"1432", "14:32"}, {"143", "143"}, {"1\xC3\xA9" "32", "1\xC3\xA9" "32"}};
  for (const TextCase& c : times) EXPECT_EQ(time_cell(c.in), c.out) << c.in;
}

// The cut counts code points. 21 two-byte é characters (42 bytes) keep their first 40 bytes, which
// is 20 characters, plus the ellipsis, and exactly 20 of them are kept whole.
TEST(LogFormat, CommentIsCutAfterTwentyCharactersNotBytes) {
  const std::string twenty(20, 'a');
  EXPECT_EQ(comment_cell(twenty), twenty);
  EXPECT_EQ(comment_cell(twenty + "b"), twenty + "...");
  std::string accents;
  for (int i = 0; i < 21; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(comment_cell(accents), accents.substr(0, 40) + "...");
  EXPECT_EQ(comment_cell(accents.substr(0, 40)), accents.substr(0, 40));
}

// Trimming covers Unicode spaces as well as ASCII ones. Upper-casing is full Unicode, so ß becomes
// SS, blanks inside the key stay, and an all-blank call gives an empty key.
TEST(LogFormat, LookupKeyIsTrimmedAndUpperCased) {
  const TextCase cases[] = {{"n0call", "N0CALL"},
                            {"  n0call \t", "N0CALL"},
                            {"\xC2\xA0" "dl1abc" "\xE3\x80\x80", "DL1ABC"},  // no-break and ideographic space
                            {"stra\xC3\x9F" "e", "STRASSE"},
                            {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
                            {"   ", ""},
                            {"n0 call", "N0 CALL"}};
  for (const TextCase& c : cases) EXPECT_EQ(lookup_key(c.in), c.out) << c.in;
  EXPECT_EQ(to_upper("ab\xFF" "c"), "AB\xFF" "C");  // a stray byte is kept, the rest still upper-cased
}

// Only usb and lsb, matched whole and in any case, turn into SSB. Every other mode is upper-cased,
// and a trailing blank both blocks the match and is kept.
TEST(LogFormat, OnlyExactSidebandNamesBecomeSsb) {
  const TextCase cases[] = {{"usb", "SSB"},       {"LSB", "SSB"},       {"USB ", "USB "},
                            {"CW-U", "CW-U"},     {"data-u", "DATA-U"}, {"", ""}};
  for (const TextCase& c : cases) EXPECT_EQ(logbook_mode(c.in), c.out) << c.in;
}

TEST(LogFormat, StampIsUtcWhateverTheLocalZone) {
  // 2024-01-15 14:32:10 UTC; the tests run in Europe/Berlin, an hour ahead.
  const std::string stamp = format_utc_datetime(1705329130);
  EXPECT_EQ(stamp, "2024-01-15 14:32:10");
  // utc_time_text takes the hour and minute of a full stamp and returns empty text for an empty or
  // truncated one.
  EXPECT_EQ(utc_time_text(stamp), "14:32");
  EXPECT_EQ(utc_time_text(""), "");
  EXPECT_EQ(utc_time_text("2024-01-15 14:3"), "");
}

}  // namespace
}  // namespace rigpanel::ui::tabs::log
