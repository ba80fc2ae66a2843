/*
 * Tests splice_root_value, which rewrites the root key quick_memories in TOML text. It puts in the
 * one-line value from quick_memories_inline_value and leaves every other byte as it was. The local
 * splice() first parses the text with parse_toml, because the splicer needs the parsed root table
 * as well as the text. Each case compares the output byte for byte and then reparses it to check
 * the array length. Text where quick_memories is a table of dotted keys must be refused.
 */
#include "settings/toml_splice.h"

#include <ostream>

#include <gtest/gtest.h>

#include "settings/toml_document.h"
#include "settings/toml_writer.h"

namespace rigpanel::settings {
namespace {

// ONE_LINE and TWO_LINE are the whole lines that splicing ONE and TWO writes; the expected outputs
// are built from them.
const std::vector<QuickMemory> ONE = {{1, 7100000, "LSB"}};
const std::vector<QuickMemory> TWO = {{1, 7100000, "LSB"}, {6, 14074000, "USB"}};
const std::string ONE_LINE = R"(quick_memories = [{ position = 1, frequency = 7100000, mode = "LSB" }])";
const std::string TWO_LINE =
    R"(quick_memories = [{ position = 1, frequency = 7100000, mode = "LSB" }, { position = 6, frequency = 14074000, mode = "USB" }])";

// parse_toml yields either a table or a SettingsError. A parse failure is recorded as a test
// failure and gives nullopt, so a nullopt from text that parses comes from splice_root_value
// itself.
std::optional<std::string> splice(const std::string& text, const std::vector<QuickMemory>& memories) {
  auto parsed = parse_toml(text);
  if (!std::holds_alternative<toml::table>(parsed)) {
    ADD_FAILURE() << "input does not parse: " << std::get<SettingsError>(parsed).describe();
    return std::nullopt;
  }
  return splice_root_value(text, std::get<toml::table>(parsed), "quick_memories", quick_memories_inline_value(memories));
}

std::string template_with_last_line(const std::string& line) {
  // The template ends with "quick_memories = []\n", which the settings tests check, so that many
  // trailing bytes are replaced by the given line.
  std::string text(DEFAULT_CONFIG);
  const std::string last = "quick_memories = []\n";
  return text.replace(text.size() - last.size(), last.size(), line + "\n");
}

struct SpliceCase {
  const char* name;
  std::string input;
  std::vector<QuickMemory> memories;
  std::string expected;
  friend void PrintTo(const SpliceCase& c, std::ostream* os) { *os << c.name; }
};

class Splice : public testing::TestWithParam<SpliceCase> {};

TEST_P(Splice, ChangesOnlyTheQuickMemories) {
  const auto& c = GetParam();
  const auto out = splice(c.input, c.memories);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, c.expected);
  // Whatever the layout, the result reads back with the new list.
  auto reread = parse_toml(*out);
  ASSERT_TRUE(std::holds_alternative<toml::table>(reread)) << std::get<SettingsError>(reread).describe();
  const auto* node = std::get<toml::table>(reread).get("quick_memories");
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(node->is_array());
  EXPECT_EQ(node->as_array()->size(), c.memories.size());
}

// Only the quick_memories value and lines belonging to it change. Trailing comments, line endings,
// the byte order mark and the key's own spelling stay as they were. Table forms are removed,
// including sub-tables and tables that come after other tables, and the line goes after the last
// root key. A missing key is put in at that same place, or right after the byte order mark when
// the root has no keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, Splice,
    testing::Values(
        SpliceCase{"TemplateOneMemory", std::string(DEFAULT_CONFIG), ONE, template_with_last_line(ONE_LINE)},
        SpliceCase{"TemplateTwoMemories", std::string(DEFAULT_CONFIG), TWO, template_with_last_line(TWO_LINE)},
        SpliceCase{"ClearingGivesEmptyArray", "a = 1\n" + ONE_LINE + "\n", {}, "a = 1\nquick_memories = []\n"},
        SpliceCase{"TrailingCommentStays", "a = 1\nquick_memories = [ ]   # mine\nb = 2\n", ONE,
                   "a = 1\n" + ONE_LINE + "   # mine\nb = 2\n"},
        SpliceCase{"QuotedKeyKeepsItsSpelling", "'quick_memories'=[]\n", ONE,
                   "'quick_memories'=" + ONE_LINE.substr(ONE_LINE.find('[')) + "\n"},
        SpliceCase{"MultiLineArrayBecomesOneLine",
                   "a = 1\nquick_memories = [\n  [1, 7100000, \"\xC3\x9C\xC3\x9C\"],\n  [2, 7000000, \"CW-U\"]] # \xC3\xBC\nb = 2\n",
                   ONE, "a = 1\n" + ONE_LINE + " # \xC3\xBC\nb = 2\n"},
        SpliceCase{"TablesAreReplacedByTheLine",
                   "a = 1\nb = 2 # keep\n\n# memories\n[[quick_memories]]\nposition = 1\nfrequency = 7100000\n"
                   "mode = \"LSB\"\n\n[[quick_memories]] # six\nposition = 6\n# a note\nfrequency = 14074000\nmode = \"USB\"\n",
                   TWO, "a = 1\nb = 2 # keep\n" + TWO_LINE + "\n\n# memories\n\n"},
        SpliceCase{"SubTablesGoTooButTheNextTableKeepsItsComment",
                   "a = 1\n[[quick_memories]]\nposition = 1\nfrequency = 7100000\nmode = \"LSB\"\n"
                   "[quick_memories.extra]\nx = 1\n\n# other settings\n[other]\ny = 2\n[[quick_memories]]\n"
                   "position = 2\nfrequency = 7000000\nmode = \"CW-U\"\n",
                   ONE, "a = 1\n" + ONE_LINE + "\n\n# other settings\n[other]\ny = 2\n"},
        SpliceCase{"MissingKeyGoesBeforeTheFirstTable", "a = 1 # one\n\n# t\n[other]\nb = 2\n", {},
                   "a = 1 # one\nquick_memories = []\n\n# t\n[other]\nb = 2\n"},
        SpliceCase{"MissingKeyAfterMultiLineValue", "a = [\n  1,\n]\n", {}, "a = [\n  1,\n]\nquick_memories = []\n"},
        SpliceCase{"MissingKeyWithoutFinalNewline", "a = 1", ONE, "a = 1\n" + ONE_LINE + "\n"},
        SpliceCase{"MissingKeyInEmptyRoot", "\xEF\xBB\xBF# c\n[t]\nx = 1\n", {},
                   "\xEF\xBB\xBFquick_memories = []\n# c\n[t]\nx = 1\n"},
        SpliceCase{"CrlfIsKept", "a = 1\r\nquick_memories = [] # c\r\n", ONE, "a = 1\r\n" + ONE_LINE + " # c\r\n"},
        SpliceCase{"CrlfForAnInsertedLine", "a = 1\r\n[t]\r\nx = 1\r\n", {}, "a = 1\r\nquick_memories = []\r\n[t]\r\nx = 1\r\n"},
        SpliceCase{"ByteOrderMarkIsKept", "\xEF\xBB\xBFquick_memories = []\n", ONE, "\xEF\xBB\xBF" + ONE_LINE + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The input parses, yet the dotted-key table is refused rather than rewritten.
TEST(SpliceRefuses, TableMadeOfDottedKeys) { EXPECT_FALSE(splice("a = 1\nquick_memories.x = 1\n", ONE).has_value()); }

}  // namespace
}  // namespace rigpanel::settings
