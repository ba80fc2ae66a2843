/*
 * Checks that the logbook's own LIKE matcher answers as SQLite's LIKE does for the search clause's
 * pattern. It first tries every pair in a hand-picked grid of texts and searches, then seeded
 * random pairs, and finally pins which searches yield a plain or a required substring. The helper
 * ours chains before_nul, fold_ascii and LikePattern in the order a caller must use them.
 * SqliteLike keeps one prepared statement on an in-memory database and reruns it for each
 * comparison.
 */
#include "logbook/like_match.h"

#include <random>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

namespace rigpanel::logbook {
namespace {

// What SQLite's own LIKE says of a text bound as text and the search clause's pattern.
class SqliteLike {
 public:
  bool matches(const std::string& text, const std::string& search) {
    // A statement stepped by the previous call must be reset before it can be bound and stepped
    // again.
    query_.reset();
    query_.bind(1, text);
    // The search is wrapped in "%" on both sides, the shape the search clause binds, so a match
    // means the text contains the search under LIKE's wildcard and case rules.
    query_.bind(2, "%" + search + "%");
    query_.executeStep();
    return query_.getColumn(0).getInt() == 1;
  }

 private:
  SQLite::Database db_{":memory:", SQLite::OPEN_READWRITE};
  SQLite::Statement query_{db_, "SELECT ?1 LIKE ?2"};
};

bool ours(const std::string& text, const std::string& search) {
  // The text is cut by before_nul and then ASCII-folded before matching; the grid's "A\0BC" and
  // the random NUL pieces check that this pairing agrees with SQLite.
  return LikePattern(search).matches(fold_ascii(before_nul(text)));
}

TEST(LikeMatch, AgreesWithSqliteOnChosenTexts) {
  using namespace std::string_literals;
  // 20 texts against 25 searches make 500 pairs, mixing ASCII case, wildcard characters used
  // literally, multi-byte, stray and invalid byte sequences, and an embedded NUL.
  const std::vector<std::string> texts = {
      "", "N0CALL", "n0call", "abc", "a\xC3\xA9" "c", "\xC3\x89VA", "\xC3\xA9va", "50%", "a_c", "AXC",
      "\xC3\xA9\xA9", "x\xA9y", "\xE2\x82\xAC" "5", "\xEF\xBF\xBD", "\xC0\x80", "\xED\xA0\x80", "\xFF", "A\0BC"s,
      "14074000.0", "k\xC3\xB6ln",
  };
  const std::vector<std::string> searches = {
      "", "n0c", "N0C", "a_c", "a__c", "_", "%", "%%", "50%", "5_%", "\xC3\xA9", "\xC3\x89", "\xA9", "\xC3",
      "\xEF\xBF\xBD", "\xE2\x82\xAC", "_5", "x_y", "b\0zz"s, "bc", "a%c", "\xC3\xA9%", "_%_", "k_ln", "ln_",
  };
  SqliteLike sqlite;
  for (const std::string& text : texts) {
    for (const std::string& search : searches) {
      EXPECT_EQ(ours(text, search), sqlite.matches(text, search))
          << "text " << ::testing::PrintToString(text) << " search " << ::testing::PrintToString(search);
    }
  }
}

TEST(LikeMatch, AgreesWithSqliteOnSeededRandomTexts) {
  // Few symbols, so wildcards, folding and broken UTF-8 meet often.
  const std::vector<std::string> pieces = {"a", "A", "b", "_", "%", "\xC3", "\xA9", "\xC3\xA9", "\xC3\x89",
                                           "\x80", "\xF0\x9F\x98\x80", "\xFF", std::string(1, '\0'), "z"};
  // A fixed seed makes the same 20000 pairs on every run, so a reported mismatch reproduces;
  // ASSERT stops at the first one.
  std::mt19937 random(11);
  auto make = [&](std::size_t most) {
    std::string out;
    // random() % (most + 1) picks 0 to most pieces, so texts hold up to 8 pieces and searches up
    // to 4, each piece one or more bytes.
    for (std::size_t n = random() % (most + 1); n > 0; --n) out += pieces[random() % pieces.size()];
    return out;
  };
  SqliteLike sqlite;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = make(8);
    const std::string search = make(4);
    ASSERT_EQ(ours(text, search), sqlite.matches(text, search))
        << "text " << ::testing::PrintToString(text) << " search " << ::testing::PrintToString(search);
  }
}

TEST(LikeMatch, OnlyPlainAsciiSearchesAreSubstrings) {
  using namespace std::string_literals;
  EXPECT_EQ(LikePattern("N0Call").plain_substring(), "n0call");
  for (const std::string& search : {""s, "a_c"s, "5%"s, "\xC3\xA9"s, "a\0b"s}) {
    EXPECT_FALSE(LikePattern(search).plain_substring()) << ::testing::PrintToString(search);
  }
  // The cases fit the longest folded ASCII run without wildcards: "K3X12_4" gives "k3x12" over
  // "4", and below "ab" beats the lone "t" between non-ASCII characters.
  EXPECT_EQ(LikePattern("K3X12_4").required_substring(), "k3x12");
  EXPECT_EQ(LikePattern("\xC3\xA9t\xC3\xA9_ab").required_substring(), "ab");
  EXPECT_EQ(LikePattern("_%_").required_substring(), "");
}

}  // namespace
}  // namespace rigpanel::logbook
