/*
 * Drives load_settings and AppSettings::load over each kind of path they may meet: no file, a file
 * that cannot be created, a dangling symlink, a usable file, and a set of unusable ones. A missing
 * file must come back as the template, written with mode 0644, with default settings and no
 * warning. An unusable file must give the defaults and a warning that names the cause, and the
 * file must be left untouched. The helpers TempDir, write_file, read_file and entries_in come from
 * the shared settings test files. Each UnusableFile carries a case name, a function that makes the
 * file, and the text the warning must contain.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/quick_memory_save.h"
#include "settings/settings.h"
#include "unit/settings/settings_files.h"

namespace rigpanel::settings {
namespace {

using test::entries_in;
using test::TempDir;
using test::UnusableFile;

TEST(Load, MissingFileIsCreatedFromTheTemplateAndReadBack) {
  ::umask(022);
  TempDir dir;
  const auto config = dir / "config.toml";
  const auto first = load_settings(config);
  EXPECT_EQ(first.settings, AppSettings{});
  EXPECT_FALSE(first.warning);
  // The file written on first start is the template byte for byte, not a reserialised form of the
  // defaults.
  EXPECT_EQ(test::read_file(config), DEFAULT_CONFIG);
  struct stat info {};
  ASSERT_EQ(::stat(config.c_str(), &info), 0);
  // The expected 0644 rests on the umask of 022 set above, so a stricter umask inherited from the
  // test runner cannot change the result. Masking with 07777 drops the file-type bits of st_mode.
  EXPECT_EQ(info.st_mode & 07777, 0644U);
  EXPECT_EQ(entries_in(dir.path()), 1U);  // no temporary file left behind

  // The second call finds the file the first call wrote and parses it. Equal settings show that
  // the template reads back as the AppSettings defaults.
  const auto second = load_settings(config);
  EXPECT_EQ(second.settings, first.settings);
  EXPECT_FALSE(second.warning);
  // What tomllib makes of the file: WrittenFiles.TomllibReadsThemAsMeant.
}

TEST(Load, MissingFileThatCannotBeCreatedStillGivesTheTemplateSilently) {
  TempDir dir;
  // The parent folder does not exist, so writing the template fails. That failure must stay silent
  // and must not create the folder.
  const auto config = dir / "no-such-folder" / "config.toml";
  const auto outcome = load_settings(config);
  EXPECT_EQ(outcome.settings, AppSettings{});
  EXPECT_FALSE(outcome.warning);
  EXPECT_FALSE(std::filesystem::exists(config));
}

TEST(Load, DanglingSymlinkGetsTheTemplateAtItsTarget) {
  TempDir dir;
  // The link target is relative, so it resolves inside dir, where real.toml does not exist yet.
  std::filesystem::create_symlink("real.toml", dir / "config.toml");
  load_settings(dir / "config.toml");
  // The template is written through the link to its target, and the link is not replaced by a
  // regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "config.toml"));
  EXPECT_EQ(test::read_file(dir / "real.toml"), DEFAULT_CONFIG);
}

// The entry points without a path work on "config.toml" in the working directory.
TEST(Load, MembersUseTheWorkingDirectory) {
  TempDir dir;
  const auto previous = std::filesystem::current_path();
  // The working directory is switched so that AppSettings::load and the member save_quick_memories
  // act on dir/config.toml.
  std::filesystem::current_path(dir.path());
  AppSettings settings = AppSettings::load();
  settings.quick_memories = {{10, 50313000, "USB"}};
  const auto saved = settings.save_quick_memories();
  // The previous directory is restored before any check runs, so later tests never run inside this
  // TempDir, which is removed afterwards.
  std::filesystem::current_path(previous);

  // load() had already written the template, so the save edits an existing file rather than
  // creating one.
  EXPECT_EQ(saved.result, SaveResult::Edited);
  EXPECT_EQ(load_settings(dir / "config.toml").settings, settings);
}

TEST(Load, UsableFileGivesItsValues) {
  TempDir dir;
  // Here quick_memories uses the array form [position, frequency, mode], which the loader accepts
  // alongside tables.
  const std::string text = test::REQUIRED_KEYS + "iaru_region = 2\nquick_memories = [[3, 3573000, \"USB\"]]\n";
  test::write_file(dir / "config.toml", text);
  const auto outcome = load_settings(dir / "config.toml");
  EXPECT_FALSE(outcome.warning);
  EXPECT_EQ(outcome.settings.iaru_region, 2);
  EXPECT_EQ(outcome.settings.quick_memories, (std::vector<QuickMemory>{{3, 3573000, "USB"}}));
  // Loading a usable file never rewrites it, not even to normalise it.
  EXPECT_EQ(test::read_file(dir / "config.toml"), text);
}

// Each instance gets one UnusableFile describing how to make the bad path and what the warning
// must say.
class LoadUnusable : public testing::TestWithParam<UnusableFile> {};

// The operator's file stays exactly as it was, nothing is moved or added, and the warning says why.
TEST_P(LoadUnusable, UsesTheTemplateAndLeavesTheFileAlone) {
  TempDir dir;
  const auto config = dir / "config.toml";
  GetParam().make(config);
  // A directory or FIFO cannot be read as text, so before stays empty for them and the content
  // comparison is skipped.
  const bool regular = std::filesystem::is_regular_file(config);
  const std::string before = regular ? test::read_file(config) : "";

  const auto outcome = load_settings(config);
  EXPECT_EQ(outcome.settings, AppSettings{});
  ASSERT_TRUE(outcome.warning);
  EXPECT_NE(outcome.warning->find(GetParam().reason), std::string::npos) << *outcome.warning;
  EXPECT_NE(outcome.warning->find("using the built-in settings"), std::string::npos) << *outcome.warning;
  // Only config.toml remains in the folder: no backup copy and no temporary file.
  EXPECT_EQ(entries_in(dir.path()), 1U);
  if (regular) {
    EXPECT_EQ(test::read_file(config), before);
  }
}

// The last lambda names each case after its name field. HugeFile appends 5 << 20, that is 5 MiB,
// of '#', which must be refused by size. EmptyFile lacks every key, and the first key reported
// missing is cat1_port.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadUnusable,
    testing::Values(
        UnusableFile{"SyntaxError", [](const auto& p) { test::write_file(p, "a = 1\n\nb = [1,\n"); }, "line 3, column"},
        UnusableFile{"WrongType",
                     [](const auto& p) {
                       test::write_file(p, test::REQUIRED_KEYS + "quick_memories = [[1, 7100000]]\n");
                     },
                     "line 24, column 19: quick memory 1 must hold"},
        UnusableFile{"FloatForInteger",
                     [](const auto& p) {
                       std::string text = test::REQUIRED_KEYS;
                       // "cat1_poll_ms = 15" is 17 characters long, so the replacement turns
                       // exactly that text into 15.0. The value starts at column 16, after the 15
                       // characters of "cat1_poll_ms = ".
                       test::write_file(p, text.replace(text.find("cat1_poll_ms = 15"), 17, "cat1_poll_ms = 15.0"));
                     },
                     "line 6, column 16: \"cat1_poll_ms\" must be an integer"},
        UnusableFile{"EmptyFile", [](const auto& p) { test::write_file(p, ""); }, "required key \"cat1_port\" is missing"},
        UnusableFile{"InvalidUtf8", [](const auto& p) { test::write_file(p, test::REQUIRED_KEYS + "# \xFF\n"); }, "line 24"},
        UnusableFile{"Directory", [](const auto& p) { std::filesystem::create_directory(p); }, "it is a directory"},
        UnusableFile{"Fifo", [](const auto& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        UnusableFile{"HugeFile",
                     [](const auto& p) { test::write_file(p, test::REQUIRED_KEYS + std::string(5 << 20, '#')); },
                     "larger than"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rigpanel::settings
