/*
 * Tests save_quick_memories, which stores settings.quick_memories in the config file. For a usable
 * file it changes only the quick_memories key, rewritten as one inline array line. When no file
 * exists it writes the full plain form from serialize_fallback. When the file is unusable it
 * returns NotSaved with a warning. Each save must replace the file through a new file: the tests
 * check that the inode changes, that a write cut short by a file-size limit leaves the old text,
 * and how many folder entries remain. Every outcome is read back through load_settings, and all
 * written files are also read in a single python3 run by tomllib, an independent TOML reader.
 */
#include "settings/quick_memory_save.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/toml_writer.h"
#include "unit/settings/settings_files.h"

namespace rigpanel::settings {
namespace {

using test::entries_in;
using test::TempDir;
using test::UnusableFile;

// ONE holds a single memory; TWO adds a second at position 6, so the inline array gets two tables
// joined by ", ".
const std::vector<QuickMemory> ONE = {{1, 7100000, "LSB"}};
const std::vector<QuickMemory> TWO = {{1, 7100000, "LSB"}, {6, 14074000, "USB"}};

// Only the memories differ from the defaults, so whatever loads back can be compared with known
// values.
AppSettings with_memories(std::vector<QuickMemory> memories) {
  AppSettings settings;
  settings.quick_memories = std::move(memories);
  return settings;
}

// Builds the shape tomllib gives for an array of tables, a list of objects with position,
// frequency and mode, to compare with the python output.
nlohmann::json as_json(const std::vector<QuickMemory>& memories) {
  auto list = nlohmann::json::array();
  for (const auto& m : memories) {
    list.push_back({{"position", m.position}, {"frequency", m.frequency}, {"mode", m.mode}});
  }
  return list;
}

// The saved file reads back with our loader as `memories` (tomllib's reading: WrittenFiles below).
void expect_reads_back(const std::filesystem::path& config, const std::vector<QuickMemory>& memories) {
  const auto loaded = load_settings(config);
  // gtest evaluates the streamed message only when the check fails, so *loaded.warning is
  // dereferenced only when a warning exists.
  EXPECT_FALSE(loaded.warning) << *loaded.warning;
  EXPECT_EQ(loaded.settings.quick_memories, memories);
}

// The leading comment and the trailing "# noisy" must come through a save byte for byte.
const std::string TABLES_HEAD = "# my radio\n" + test::REQUIRED_KEYS + "console_level = \"DEBUG\" # noisy\n";
// The memories here are written as an array of tables after a blank line, not as an inline key.
const std::string TABLES_FILE =
    TABLES_HEAD + "\n[[quick_memories]]\nposition = 2\nfrequency = 3573000\nmode = \"USB\"\n";
// This file has no quick_memories key, and a [notes] table follows the root keys.
const std::string NO_KEY_FILE = test::REQUIRED_KEYS + "\n[notes]\ntext = \"mine\"\n";
// The mode holds a quote, a backslash, a newline and a "]", each of which must be escaped inside a
// TOML basic string.
const std::vector<QuickMemory> ODD = {{3, 1, "a\"b\\c\n]"}};

TEST(SaveQuickMemories, TemplateFileChangesInItsLastLineOnly) {
  TempDir dir;
  const auto config = dir / "config.toml";
  // On first start there is no file, so load_settings writes the template that the save then
  // edits.
  load_settings(config);  // first start writes the template

  const auto stored = save_quick_memories(config, with_memories(ONE));
  EXPECT_EQ(stored.result, SaveResult::Edited);
  EXPECT_FALSE(stored.warning);
  // rfind matches the template's final line, because the commented example further up never
  // contains " = []". Replacing up to npos also drops the trailing newline, so the replacement
  // text supplies its own "\n".
  std::string expected(DEFAULT_CONFIG);
  expected.replace(expected.rfind("quick_memories = []"), std::string::npos,
                   "quick_memories = [{ position = 1, frequency = 7100000, mode = \"LSB\" }]\n");
  EXPECT_EQ(test::read_file(config), expected);
  expect_reads_back(config, ONE);

  save_quick_memories(config, with_memories(TWO));
  expect_reads_back(config, TWO);

  // Saving an empty list writes "quick_memories = []" again, so the file returns exactly to the
  // template.
  save_quick_memories(config, with_memories({}));
  EXPECT_EQ(test::read_file(config), DEFAULT_CONFIG);
  EXPECT_EQ(entries_in(dir.path()), 1U);
}

TEST(SaveQuickMemories, TablesBecomeOneInlineLine) {
  TempDir dir;
  const auto config = dir / "config.toml";
  test::write_file(config, TABLES_FILE);

  EXPECT_EQ(save_quick_memories(config, with_memories(TWO)).result, SaveResult::Edited);
  // The inline line goes right after the last root key. The blank line that stood before the
  // tables stays after it, the four table lines disappear, and the head is unchanged.
  EXPECT_EQ(test::read_file(config),
            TABLES_HEAD + "quick_memories = [{ position = 1, frequency = 7100000, mode = \"LSB\" }, "
                   "{ position = 6, frequency = 14074000, mode = \"USB\" }]\n\n");
  expect_reads_back(config, TWO);
}

TEST(SaveQuickMemories, MissingKeyIsAddedAfterTheLastRootKey) {
  TempDir dir;
  const auto config = dir / "config.toml";
  test::write_file(config, NO_KEY_FILE);

  EXPECT_EQ(save_quick_memories(config, with_memories(ONE)).result, SaveResult::Edited);
  // The key is inserted before [notes], because a key written after a table header would belong to
  // that table.
  EXPECT_EQ(test::read_file(config),
            test::REQUIRED_KEYS + "quick_memories = [{ position = 1, frequency = 7100000, mode = \"LSB\" }]\n" +
                "\n[notes]\ntext = \"mine\"\n");
  expect_reads_back(config, ONE);
}

TEST(SaveQuickMemories, ModeTextIsEscaped) {
  TempDir dir;
  const auto config = dir / "config.toml";
  load_settings(config);
  EXPECT_EQ(save_quick_memories(config, with_memories(ODD)).result, SaveResult::Edited);
  // A matching read-back shows that every special character in the mode survived escaping.
  expect_reads_back(config, ODD);
}

TEST(SaveQuickMemories, NoFileWritesThePlainForm) {
  ::umask(022);
  TempDir dir;
  const auto config = dir / "config.toml";
  AppSettings settings = with_memories(TWO);
  // A value that is not a default shows that the plain form writes every setting, not only the
  // memories.
  settings.cat1_port = "/dev/ttyACM0";

  const auto outcome = save_quick_memories(config, settings);
  EXPECT_EQ(outcome.result, SaveResult::Created);
  EXPECT_FALSE(outcome.warning);
  const std::string text = test::read_file(config);
  // With no file to edit, the written text is exactly serialize_fallback's output.
  EXPECT_EQ(text, serialize_fallback(settings));
  // ui_spectrum_ratio holds a float, so 0.3F widened to double prints as 0.30000001192092896.
  EXPECT_NE(text.find("\nui_spectrum_ratio = 0.30000001192092896\n"), std::string::npos);
  // Whole values keep their ".0", so they read back as floats rather than integers.
  EXPECT_NE(text.find("\ndsp_attack_speed = 18.0\n"), std::string::npos);
  // In the plain form the memories come last, as an array of tables.
  EXPECT_TRUE(text.ends_with("\n[[quick_memories]]\nposition = 6\nfrequency = 14074000\nmode = \"USB\"\n"));
  struct stat info {};
  ASSERT_EQ(::stat(config.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644U);

  expect_reads_back(config, TWO);
  // Every setting survives the round trip, including cat1_port and the float values.
  EXPECT_EQ(load_settings(config).settings, settings);
}

TEST(SaveQuickMemories, SymlinkStaysALinkAndModeBitsStay) {
  TempDir dir;
  std::filesystem::create_directory(dir / "dotfiles");
  const auto real = dir / "dotfiles" / "rigpanel.toml";
  test::write_file(real, std::string(DEFAULT_CONFIG));
  ::chmod(real.c_str(), 0640);
  // The link is relative and points into dotfiles, so the new file has to go to the link's target.
  std::filesystem::create_symlink("dotfiles/rigpanel.toml", dir / "config.toml");

  EXPECT_EQ(save_quick_memories(dir / "config.toml", with_memories(ONE)).result, SaveResult::Edited);
  // The save writes through the link and does not replace it with a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "config.toml"));
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  // The target's 0640 mode carries over to the newly written file instead of the umask default.
  EXPECT_EQ(info.st_mode & 07777, 0640U);
  expect_reads_back(dir / "config.toml", ONE);
  // Any temporary file is made beside the target in dotfiles, and none is left there.
  EXPECT_EQ(entries_in(dir / "dotfiles"), 1U);
}

// A writer that truncates config.toml and writes it again keeps its inode; a rename gives a new one.
TEST(SaveIsAtomic, TheEditedFileIsANewFile) {
  TempDir dir;
  const auto config = dir / "config.toml";
  load_settings(config);
  struct stat before {};
  ASSERT_EQ(::stat(config.c_str(), &before), 0);

  EXPECT_EQ(save_quick_memories(config, with_memories(ONE)).result, SaveResult::Edited);
  struct stat after {};
  ASSERT_EQ(::stat(config.c_str(), &after), 0);
  // A different inode shows that the file was replaced by a rename, not truncated and rewritten in
  // place.
  EXPECT_NE(after.st_ino, before.st_ino) << "written in place";
  expect_reads_back(config, ONE);
}

// Child body: a save whose write stops at `limit` bytes, as on a full disk; exits 0 when the save
// says it did not save.
[[noreturn]] void save_with_file_size_limit(const std::filesystem::path& config, rlim_t limit) {
  std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing the process
  // Setting both the soft and the hard limit stops the child from raising the limit again.
  const rlimit small{limit, limit};
  // Exit code 2 reports a failed setup, kept apart from 1, which means the save gave the wrong
  // result.
  if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
    std::_Exit(2);
  }
  std::_Exit(save_quick_memories(config, with_memories(TWO)).result == SaveResult::NotSaved ? 0 : 1);
}

// A write that fails half-way leaves the old file whole (or, when there was none, no file), and no
// temporary file behind.
TEST(SaveIsAtomic, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  const rlim_t limit = 512;  // well inside both the edited template and the plain form
  // Both cases are checked: replacing an existing template, and creating a file where none exists.
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "template file" : "no file");
    TempDir dir;
    const auto config = dir / "config.toml";
    if (existing) {
      load_settings(config);
    }
    // The text to be written must exceed the limit, or the write would never fail.
    ASSERT_GT(serialize_fallback(with_memories(TWO)).size(), limit);

    // EXPECT_EXIT runs the body in a child process, so the size limit and the ignored SIGXFSZ
    // never reach the test runner.
    EXPECT_EXIT(save_with_file_size_limit(config, limit), testing::ExitedWithCode(0), "");
    if (existing) {
      EXPECT_EQ(test::read_file(config), DEFAULT_CONFIG);
      EXPECT_EQ(entries_in(dir.path()), 1U);
    } else {
      // With no file before the save, a failed write leaves neither a partial config nor a
      // temporary file.
      EXPECT_EQ(entries_in(dir.path()), 0U);
    }
  }
}

// Uses the same UnusableFile cases as loading: a path the save has to refuse.
class SaveLeavesAlone : public testing::TestWithParam<UnusableFile> {};

// Editing a file the loader rejects would bury the memories; overwriting it would lose the text.
TEST_P(SaveLeavesAlone, FileThatIsNotUsableSettings) {
  TempDir dir;
  const auto config = dir / "config.toml";
  GetParam().make(config);
  const bool regular = std::filesystem::is_regular_file(config);
  const std::string before = regular ? test::read_file(config) : "";

  const auto outcome = save_quick_memories(config, with_memories(ONE));
  EXPECT_EQ(outcome.result, SaveResult::NotSaved);
  ASSERT_TRUE(outcome.warning);
  EXPECT_NE(outcome.warning->find(GetParam().reason), std::string::npos) << *outcome.warning;
  // The warning must say both why the file was refused and that it was left as it is.
  EXPECT_NE(outcome.warning->find("left as it is"), std::string::npos) << *outcome.warning;
  // Only config.toml remains, so no temporary file is left and nothing is written beside it.
  EXPECT_EQ(entries_in(dir.path()), 1U);
  if (regular) {
    EXPECT_EQ(test::read_file(config), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveLeavesAlone,
    testing::Values(
        UnusableFile{"SyntaxError", [](const auto& p) { test::write_file(p, "cat1_port = \n"); }, "line 1, column"},
        UnusableFile{"ValidTomlButNotSettings", [](const auto& p) { test::write_file(p, "# touched\n"); },
                       "required key \"cat1_port\" is missing"},
        UnusableFile{"WrongType",
                       [](const auto& p) { test::write_file(p, test::REQUIRED_KEYS + "iaru_region = 256\n"); },
                       "from 0 to 255"},
        UnusableFile{"Directory", [](const auto& p) { std::filesystem::create_directory(p); }, "it is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// The template's values as tomllib must read them: integers as integers, floats as floats.
const nlohmann::json TEMPLATE_DOC = nlohmann::json::parse(R"({
  "iaru_region": 1, "console_level": "INFO", "cat1_port": "/dev/ttyUSB0", "cat1_baudrate": 38400,
  "cat2_port": "/dev/ttyUSB1", "cat2_baudrate": 4800, "spi_description": "FT4222 A", "cat1_poll_ms": 15,
  "cat_init_delay_ms": 100, "cat_init_macro_1": "EX0301261;SS0640000;SS0560000;SS04+00.0;SS0010000;",
  "cat_init_macro_2": "AG0;RG0;SQ0;MG;PC;", "cat_init_macro_3": "RL0;NR0;NA0;NB0;BC0;SH0;GT0;RA0;PA0;",
  "cat_init_macro_4": "", "cat_init_macro_5": "", "ui_target_fps": 15, "ui_spectrum_ratio": 0.3,
  "ui_band_format": "meters", "dsp_attack_speed": 18.0, "dsp_decay_speed": 2.5, "dsp_visual_squelch": 0.02,
  "dsp_crop_start": 10, "dsp_crop_end": 842, "spectrum_vmin": 70.0, "spectrum_vmax": 180.0,
  "spectrum_line_hex": "#00FF00", "spectrum_fill_hex": "#00FF323C", "waterfall_vmin": 70.0,
  "waterfall_vmax": 200.0,
  "waterfall_palette_hex": ["#000000", "#0000CC", "#00FFFF", "#00FF00", "#FFFF00", "#FF0000"],
  "af_waterfall_vmin": 170.0, "af_waterfall_vmax": 255.0, "quick_memories": []
})");

void expect_same_values_and_types(const nlohmann::json& doc, const nlohmann::json& expected) {
  ASSERT_TRUE(doc.is_object()) << doc.dump();
  // Comparing sizes catches keys that doc has beyond those in expected, which the loop below never
  // visits.
  EXPECT_EQ(doc.size(), expected.size());
  // The loop walks expected's keys and, for each one, compares both the value and the JSON type
  // name.
  for (const auto& [key, value] : expected.items()) {
    EXPECT_EQ(doc[key], value) << key;
    EXPECT_EQ(doc[key].type_name(), std::string(value.type_name())) << key;
  }
}

// Every kind of file this program writes, read by an independent TOML 1.0 parser; one python3 run
// for all of them, since it takes a good part of a second to start.
TEST(WrittenFiles, TomllibReadsThemAsMeant) {
  TempDir dir;
  std::vector<std::filesystem::path> paths;
  std::vector<std::function<void(const nlohmann::json&)>> checks;
  // Each file gets its own folder, because every one must be named config.toml. checks[i] belongs
  // to paths[i].
  const auto add = [&](const std::string& name, std::function<void(const nlohmann::json&)> check) {
    std::filesystem::create_directory(dir / name);
    paths.push_back(dir / name / "config.toml");
    checks.push_back(std::move(check));
    return paths.back();
  };
  // Returns a checker that keeps its own copy of the memories, so it can run after this scope has
  // ended.
  const auto has_memories = [](std::vector<QuickMemory> memories) {
    return [memories](const nlohmann::json& doc) {
      ASSERT_TRUE(doc.is_object()) << doc.dump();
      EXPECT_EQ(doc["quick_memories"], as_json(memories));
    };
  };

  // This file is the first-start template, whose values and types must match TEMPLATE_DOC.
  load_settings(add("first-start", [](const auto& doc) { expect_same_values_and_types(doc, TEMPLATE_DOC); }));

  for (const auto* memories : {&ONE, &TWO, &ODD}) {
    // paths.size() is 1, 2 and 3 here, after first-start, so the folder names stay unique.
    const auto config = add("template-" + std::to_string(paths.size()), has_memories(*memories));
    load_settings(config);
    save_quick_memories(config, with_memories(*memories));
  }

  const auto tables = add("tables", [&](const auto& doc) {
    has_memories(TWO)(doc);
    EXPECT_EQ(doc["console_level"], "DEBUG");
  });
  test::write_file(tables, TABLES_FILE);
  save_quick_memories(tables, with_memories(TWO));

  const auto no_key = add("no-key", [&](const auto& doc) {
    has_memories(ONE)(doc);
    EXPECT_EQ(doc["notes"], nlohmann::json::parse(R"({"text": "mine"})"));
  });
  test::write_file(no_key, NO_KEY_FILE);
  save_quick_memories(no_key, with_memories(ONE));

  // The plain form, with texts that need escaping.
  AppSettings plain = with_memories(TWO);
  plain.cat1_port = "/dev/ttyACM0";
  // The tab and the quotes have to be escaped in the plain form's basic string.
  plain.cat_init_macro_5 = "tab\there \"q\"";
  save_quick_memories(add("no-file", [&](const auto& doc) {
                        auto expected = TEMPLATE_DOC;
                        expected["cat1_port"] = "/dev/ttyACM0";
                        expected["cat_init_macro_5"] = "tab\there \"q\"";
                        // The plain form writes these two fields from float values, so expected
                        // holds the float widened to double rather than 0.3 and 0.02.
                        expected["ui_spectrum_ratio"] = static_cast<double>(0.3F);
                        expected["dsp_visual_squelch"] = static_cast<double>(0.02F);
                        expected["quick_memories"] = as_json(TWO);
                        expect_same_values_and_types(doc, expected);
                      }),
                      plain);

  // read_with_tomllib returns one parsed document per path, in order.
  const auto docs = test::read_with_tomllib(paths);
  // Fewer documents than paths means python3 with tomllib did not run, so the checks cannot be
  // paired with files.
  ASSERT_EQ(docs.size(), paths.size()) << "python3 with tomllib did not run";
  for (size_t i = 0; i < docs.size(); ++i) {
    SCOPED_TRACE(paths[i].string());
    // Each check runs on the document read from its own path, and SCOPED_TRACE names that path in
    // any failure.
    checks[i](docs[i]);
  }
}

}  // namespace
}  // namespace rigpanel::settings
