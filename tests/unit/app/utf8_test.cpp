/*
 * Tests the UTF-8 helpers. is_valid_utf8 accepts only well-formed sequences. decode_utf8 reads the
 * first character with its length, or returns length 0. trim_unicode_space cuts Unicode
 * White_Space from both ends and returns a view into its input. The cases sit at the edges of the
 * encoding: overlong forms, surrogates, the U+10FFFF limit and sequences cut short.
 */
#include "app/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace rigpanel {
namespace {

struct ValidityCase {
  const char* what;
  std::string text;
  bool valid;
};

TEST(Utf8, OnlyWellFormedSequencesAreValid) {
  // The boundary pairs sit on either side of a rule: just before and after the surrogate range,
  // and U+10FFFF against the first value past it. A sequence cut short fails both at the end of
  // the text and before an ASCII byte.
  const ValidityCase cases[] = {
      {"empty", "", true},
      {"ASCII", "FA014074000;", true},
      {"NUL is a character", std::string("a\0b", 3), true},
      {"two bytes", "caf\xC3\xA9", true},
      {"three bytes", "\xE2\x82\xAC", true},
      {"four bytes", "\xF0\x9F\x93\xBB", true},
      {"last before the surrogates", "\xED\x9F\xBF", true},
      {"first after the surrogates", "\xEE\x80\x80", true},
      {"noncharacter U+FFFF", "\xEF\xBF\xBF", true},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"overlong two bytes", "\xC0\xAF", false},
      {"overlong C1", "\xC1\xBF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", false},
      {"surrogate D800", "\xED\xA0\x80", false},
      {"surrogate DFFF", "\xED\xBF\xBF", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead byte F5", "\xF5\x80\x80\x80", false},
      {"bytes FE and FF", "\xFE\xFF", false},
      {"truncated at the end", "ok\xE2\x82", false},
      {"truncated before ASCII", "\xE2\x82" "A", false},
      {"stray continuation byte", "a\x80" "b", false},
      {"Latin-1 no-break space", "\xA0", false},
  };
  // A NUL byte counts as a valid character, so validity goes by the string's length, not by a
  // terminator.
  for (const ValidityCase& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.what;
}

TEST(Utf8, DecodesTheFirstCharacterOrNothing) {
  struct DecodeCase {
    std::string text;
    char32_t code_point;
    std::size_t length;
  };
  // A failed decode gives code point 0 with length 0. A caller tells it from a decoded NUL by that
  // length, since NUL has length 1. A sequence whose bytes run past the text also fails.
  const DecodeCase cases[] = {
      {"A;", U'A', 1},
      {std::string("\0x", 2), 0, 1},
      {"\xC3\xA9t\xC3\xA9", 0xE9, 2},
      {"\xE3\x80\x80x", 0x3000, 3},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"", 0, 0},
      {"\x80", 0, 0},
      {"\xC0\xA0", 0, 0},
      {"\xED\xA0\x80", 0, 0},
      {"\xF0\x9F\x93", 0, 0},  // the fourth byte is beyond the text
  };
  for (const DecodeCase& c : cases) {
    const Utf8Char got = decode_utf8(c.text);
    EXPECT_EQ(got.length, c.length) << c.text;
    EXPECT_EQ(got.code_point, c.code_point) << c.text;
  }
}

struct TrimCase {
  const char* what;
  std::string in;
  std::string out;
};

TEST(Utf8, TrimsUnicodeWhiteSpaceAtBothEnds) {
  // The trimmed set is Unicode White_Space, which goes beyond ASCII. Zero-width space, the
  // byte-order mark and the Mongolian vowel separator are formatting characters outside it, so
  // they stay.
  const TrimCase cases[] = {
      {"ASCII blanks", "  N0CALL \t", "N0CALL"},
      {"controls TAB to CR", "\t\n\v\f\rAG0;\r\n", "AG0;"},
      {"inner blanks stay", " AG0; RG0; ", "AG0; RG0;"},
      {"no-break space", "\xC2\xA0" "DL1ABC" "\xC2\xA0", "DL1ABC"},
      {"ideographic space", "\xE3\x80\x80" "JA1XYZ" "\xE3\x80\x80", "JA1XYZ"},
      {"line and paragraph separators", "\xE2\x80\xA8" "x" "\xE2\x80\xA9", "x"},
      {"NEL", "\xC2\x85" "x" "\xC2\x85", "x"},
      {"ogham, en quad, hair, narrow, medium spaces",
       "\xE1\x9A\x80\xE2\x80\x80" "x" "\xE2\x80\x8A\xE2\x80\xAF\xE2\x81\x9F", "x"},
      {"mixed runs", " \xC2\xA0\t\xE3\x80\x80 x \xE3\x80\x80\xC2\xA0\n", "x"},
      {"only blanks", " \t\xC2\xA0\xE3\x80\x80\xE2\x80\xA8", ""},
      {"empty", "", ""},
      // Not White_Space: formatting characters stay.
      {"zero-width space", "\xE2\x80\x8B" "x" "\xE2\x80\x8B", "\xE2\x80\x8B" "x" "\xE2\x80\x8B"},
      {"byte-order mark", "\xEF\xBB\xBF" "x", "\xEF\xBB\xBF" "x"},
      {"Mongolian vowel separator", "\xE1\xA0\x8E" "x", "\xE1\xA0\x8E" "x"},
  };
  for (const TrimCase& c : cases) EXPECT_EQ(trim_unicode_space(c.in), c.out) << c.what;
}

TEST(Utf8, ABadByteIsNoWhiteSpaceAndIsKept) {
  // A bad byte stops trimming on its side. " \xC2 " loses both ASCII blanks but keeps the lone C2.
  // In "x\xE2\xC2\xA0", the valid no-break space after the bad E2 is still cut.
  const TrimCase cases[] = {
      {"lone byte FF", " \xFF ", "\xFF"},
      {"Latin-1 no-break space", "\xA0" "x" "\xA0", "\xA0" "x" "\xA0"},
      {"overlong space", "\xC0\xA0" "x" "\xC0\xA0", "\xC0\xA0" "x" "\xC0\xA0"},
      {"a lead byte cut short by a blank", " \xC2 ", "\xC2"},
      {"truncated no-break space at the end", "x \xC2", "x \xC2"},
      {"stray continuations that end like U+3000", "x\x80\x80", "x\x80\x80"},
      {"a bad lead right before a no-break space", "x\xE2\xC2\xA0", "x\xE2"},
      {"nothing but bad bytes", "\x80\xFF", "\x80\xFF"},
  };
  for (const TrimCase& c : cases) EXPECT_EQ(trim_unicode_space(c.in), c.out) << c.what;
}

TEST(Utf8, TrimmedTextIsAViewIntoTheInput) {
  // The text starts with a two-byte no-break space and a blank, so the view begins three bytes in
  // and covers the three bytes "FA;".
  const std::string text = "\xC2\xA0 FA; \xE3\x80\x80";
  const std::string_view trimmed = trim_unicode_space(text);
  EXPECT_EQ(trimmed.data(), text.data() + 3);
  EXPECT_EQ(trimmed.size(), 3u);
}

}  // namespace
}  // namespace rigpanel
