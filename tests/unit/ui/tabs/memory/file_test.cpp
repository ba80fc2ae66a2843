// Memory files read from real files in a temporary folder, and the rules on their rows: field
// reading, the search text of a value, the filter and the sort order.
#include "ui/tabs/memory/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "support/temp_dir.h"

namespace rigpanel::ui::tabs::memory {
namespace {

namespace fs = std::filesystem;

using rigpanel::test::TempDir;

// Writes the bytes as given, NULs included, and returns the path so a case can read it back.
fs::path write_in(const TempDir& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir / name, std::ios::binary) << bytes;
  return dir / name;
}

// `depth` arrays, each inside the one before; the outermost is the file's own.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A file yields rows only when its whole text is one strict JSON array. Blanks are limited to
// space, tab, CR and LF. A byte-order mark, comment, NUL, second value, out-of-range number,
// invalid or overlong UTF-8 or lone surrogate gives zero rows. Elements of any type become rows.
TEST(MemoryFile, ReadsTheTopLevelArrayAndNothingElse) {
  const struct {
    const char* what;
    std::string text;
    std::size_t rows;
  } cases[] = {
      {"good file", R"([{"freq":14074000,"mode":"usb","name":"FT8"},{"freq":7074000,"mode":"usb","name":"FT8"}])", 2},
      {"surrounding blanks, tabs, CR, LF", " \t\r\n[{}] \r\n\t ", 1},
      {"wrong types and missing keys stay rows", R"([{"freq":"7000000","mode":5},{"name":null},{}])", 3},
      {"elements that are no objects stay rows", R"(["x",1,null,[2],{"freq":1}])", 5},
      {"an integer past 64 bits reads as a float", R"([{"freq":18446744073709551616}])", 1},
      {"empty array", "[]", 0},
      {"top-level object", R"({"freq":1})", 0},
      {"top-level number", "5", 0},
      {"top-level null", "null", 0},
      {"empty file", "", 0},
      {"only blanks", "  \n", 0},
      {"trailing text", "[{}] x", 0},
      {"two values", "[] []", 0},
      {"a form feed is no blank", "\f[]", 0},
      {"a number beyond double", "[1e400]", 0},
      {"byte-order mark", "\xEF\xBB\xBF[{}]", 0},
      {"NUL then garbage", std::string("[{}]\0garbage", 12), 0},
      {"invalid UTF-8 in a string", "[{\"name\":\"\xFF\"}]", 0},
      {"overlong UTF-8", "[{\"name\":\"\xC0\xAF\"}]", 0},
      {"lone surrogate escape", R"([{"name":"\ud800"}])", 0},
      {"comments", "[{} /* x */]", 0},
      {"truncated", R"([{"freq":1)", 0},
      {"nesting at the cap", nested(64), 1},
      {"nesting past the cap", nested(65), 0},
      {"brackets inside strings do not nest", "[{\"name\":\"" + std::string(100, '[') + "\"}]", 1},
      {"escaped quote keeps the string open", "[{\"name\":\"\\\"" + std::string(100, '{') + "\"}]", 1},
  };
  // Nesting counts the outermost array, so 64 levels load and 65 give nothing. Brackets inside
  // strings, even after an escaped quote, are not counted.
  TempDir dir;
  for (const auto& c : cases) {
    // The file reader and the text parser must agree on every case.
    EXPECT_EQ(read_memory_file(write_in(dir, "x.json", c.text)).size(), c.rows) << c.what;
    EXPECT_EQ(parse_memory_text(c.text).size(), c.rows) << c.what;
  }
}

// Rows keep file order, and an element that is no object stays as its raw value. Keys the reader
// does not use are left in place.
TEST(MemoryFile, KeepsRowsInFileOrderWithTheirValues) {
  const std::vector<Json> rows =
      parse_memory_text(R"([{"freq":7000000,"mode":"usb","name":"FT8 40m","x":[1]},"y",{"name":"Ä"}])");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(memory_row_freq(rows[0]), 7000000u);
  EXPECT_EQ(memory_row_text(rows[0], "mode"), "usb");
  EXPECT_EQ(memory_row_text(rows[0], "name"), "FT8 40m");
  EXPECT_EQ(rows[1], "y");
  EXPECT_EQ(memory_row_text(rows[2], "name"), "Ä");
}

// Each case must come back empty at once: a FIFO opened blocking would wait for a writer, and a
// directory or a missing path has no content to read.
TEST(MemoryFile, RefusesWhatIsNoRegularFileWithoutBlocking) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.json").c_str(), 0600), 0);
  EXPECT_TRUE(read_memory_file(dir.path() / "fifo.json").empty());  // would hang if opened blocking

  fs::create_directory(dir.path() / "old.json");
  EXPECT_TRUE(read_memory_file(dir.path() / "old.json").empty());

  // A link to an endless device: one of the test's own (zero's numbers), never the machine's.
  if (::geteuid() == 0) {
    // Creating a device node needs root, so this case only runs as root. The node lives in the
    // test's own folder and is reached through a symlink, so a followed link whose target is no
    // regular file is still refused.
    ASSERT_EQ(::mknod((dir.path() / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
    fs::create_symlink("zero", dir.path() / "zero.json");
    EXPECT_TRUE(read_memory_file(dir.path() / "zero.json").empty());
  }

  EXPECT_TRUE(read_memory_file(dir.path() / "missing.json").empty());

  // A link to a good regular file is read.
  write_in(dir, "good.json", "[{}]");
  // A link whose target is a regular file is followed and read normally.
  fs::create_symlink("good.json", dir.path() / "link.json");
  EXPECT_EQ(read_memory_file(dir.path() / "link.json").size(), 1u);
}

TEST(MemoryFile, SizeCapIsInclusive) {
  TempDir dir;
  // Four bytes of array plus MEMORY_FILE_MAX_BYTES − 4 blanks make exactly the cap, which still
  // loads, while one extra blank is refused.
  std::string at_cap = "[{}]" + std::string(MEMORY_FILE_MAX_BYTES - 4, ' ');
  EXPECT_EQ(read_memory_file(write_in(dir, "cap.json", at_cap)).size(), 1u);
  EXPECT_TRUE(read_memory_file(write_in(dir, "over.json", at_cap + " ")).empty());
}

// freq counts only when it is a JSON unsigned integer. Floats (even 7000000.0 or 7e6), strings,
// negatives, booleans, a missing key or a row that is no object all give 0. The largest 64-bit
// value fits, but one more parses as a float and so gives 0.
TEST(MemoryRow, FreqIsANonNegativeInteger) {
  const struct {
    const char* json;
    std::uint64_t freq;
  } cases[] = {
      {R"({"freq":7000000})", 7000000},
      {R"({"freq":0})", 0},
      {R"({"freq":18446744073709551615})", std::numeric_limits<std::uint64_t>::max()},
      {R"({"freq":18446744073709551616})", 0},  // past 64 bits: a float
      {R"({"freq":7000000.0})", 0},
      {R"({"freq":7e6})", 0},
      {R"({"freq":"7000000"})", 0},
      {R"({"freq":-5})", 0},
      {R"({"freq":-0})", 0},
      {R"({"freq":true})", 0},
      {R"({"mode":"usb"})", 0},
      {R"([7000000])", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(memory_row_freq(Json::parse(c.json)), c.freq) << c.json;
  // memory_row_text gives empty text for a non-string value and for a row that is no object.
  EXPECT_EQ(memory_row_text(Json::parse(R"({"mode":5})"), "mode"), "");
  EXPECT_EQ(memory_row_text(Json::parse(R"("mode")"), "mode"), "");
}

// Numbers print as the shortest decimal with no exponent, so 1e20 has all its zeros, 1e-7 becomes
// 0.0000001 and a whole float drops its .0. Strings lose their quotes, and arrays and objects
// print compact with keys in sorted order, as b and a swap here.
TEST(MemoryValueText, NumbersAreShortestPlainDecimalsOthersCompactJson) {
  const struct {
    const char* json;
    const char* text;
  } cases[] = {
      {"14074000", "14074000"},
      {"7.074", "7.074"},
      {"-5", "-5"},
      {"7000000.0", "7000000"},
      {"1e20", "100000000000000000000"},
      {"1e-7", "0.0000001"},
      {"0.1", "0.1"},
      {"-0.0", "-0"},
      {"18446744073709551615", "18446744073709551616"},  // as a double
      {R"("Text 1")", "Text 1"},
      {"true", "true"},
      {"null", "null"},
      {"[1, 2]", "[1,2]"},
      {R"({"b": 1, "a": "ä"})", R"({"a":"ä","b":1})"},
  };
  for (const auto& c : cases) EXPECT_EQ(memory_value_text(Json::parse(c.json)), c.text) << c.json;
}

// Each value's text is lower-cased and searched for the lower-cased query as a substring,
// non-ASCII letters included. freq is searched as plain digits, so 14.074 misses, the array
// matches as [true], and a trailing blank in the query must be matched too.
TEST(MemoryRowMatches, SearchesValuesInLowerCase) {
  const Json row = Json::parse(R"({"freq":14074000,"mode":"usb","name":"FT8 Ärger","note":[true],"k":"z"})");
  const struct {
    const char* search;
    bool matches;
  } cases[] = {
      {"", true},      {"USB", true},    {"14074", true}, {"14.074", false}, {"ft8", true},
      {"ärger", true}, {"ÄRGER", true},  {"[true]", true}, {"note", false},  // keys are not searched
      {"freq", false}, {"usb ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(memory_row_matches(row, c.search), c.matches) << c.search;

  // A row that is no object has no values to search, so only the empty query matches it.
  for (const char* other : {R"("usb")", "5", "null", "[1]"}) {
    const Json element = Json::parse(other);
    EXPECT_TRUE(memory_row_matches(element, "")) << other;
    EXPECT_FALSE(memory_row_matches(element, "u")) << other;
    EXPECT_FALSE(memory_row_matches(element, "1")) << other;
  }
}

// Numbers compare as doubles and texts as lower-cased bytes, with booleans compared by their text.
// Numbers come before texts, and rows lacking the key come last in both directions, so those
// orders do not flip. Values equal under these rules are less in neither direction.
TEST(MemoryRowLess, NumbersTextsAndMissingKeys) {
  const auto row = [](const char* json) { return Json::parse(json); };
  const struct {
    const char* a;
    const char* b;
    const char* column;
    bool ascending_less;   // a before b ascending
    bool descending_less;  // a before b descending
  } cases[] = {
      {R"({"freq":7000000})", R"({"freq":14074000})", "freq", true, false},
      {R"({"freq":14074000})", R"({"freq":7000000})", "freq", false, true},
      {R"({"freq":7000000})", R"({"freq":7000000.0})", "freq", false, false},  // equal as doubles
      {R"({"freq":2.5})", R"({"freq":3})", "freq", true, false},
      {R"({"mode":"usb"})", R"({"mode":"LSB"})", "mode", false, true},  // lower case bytes
      {R"({"name":"ab"})", R"({"name":"ABC"})", "name", true, false},   // a prefix comes first
      {R"({"name":"Ab"})", R"({"name":"aB"})", "name", false, false},
      {R"({"name":true})", R"({"name":"u"})", "name", true, false},  // "true" < "u"
      {R"({"freq":5})", R"({"freq":"1"})", "freq", true, true},      // numbers before texts, both ways
      {R"({"freq":5})", R"({"mode":"x"})", "freq", true, true},      // rows lacking the key go last
      {R"("x")", R"({"freq":5})", "freq", false, false},
      {R"({"mode":"x"})", R"("x")", "freq", false, false},            // both without: equal
  };
  // Each pair is checked both ways, so the cases that keep their place when the direction flips
  // are tested too.
  for (const auto& c : cases) {
    EXPECT_EQ(memory_row_less(row(c.a), row(c.b), c.column, true), c.ascending_less) << c.a << " " << c.b;
    EXPECT_EQ(memory_row_less(row(c.a), row(c.b), c.column, false), c.descending_less) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace rigpanel::ui::tabs::memory
