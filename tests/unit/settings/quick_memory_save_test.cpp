#include "settings/quick_memory_save.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "settings/toml_writer.h"
#include "unit/settings/settings_files.h"

namespace rigpanel::settings {
namespace {

using test::entries_in;
using test::TempDir;
using test::UnusableFile;

const std::vector<QuickMemory> ONE = {{1, 7100000, "LSB"}};
const std::vector<QuickMemory> TWO = {{1, 7100000, "LSB"}, {6, 14074000, "USB"}};

AppSettings with_memories(std::vector<QuickMemory> memories) {
  AppSettings settings;
  settings.quick_memories = std::move(memories);
  return settings;
}

nlohmann::json as_json(const std::vector<QuickMemory>& memories) {
  auto list = nlohmann::json::array();
  for (const auto& m : memories) {
    list.push_back({{"position", m.position}, {"frequency", m.frequency}, {"mode", m.mode}});
  }
  return list;
}

// The saved file reads back, with our loader and with tomllib, as `memories`.
void expect_reads_back(const std::filesystem::path& config, const std::vector<QuickMemory>& memories) {
  const auto loaded = load_settings(config);
  EXPECT_FALSE(loaded.warning) << *loaded.warning;
  EXPECT_EQ(loaded.settings.quick_memories, memories);
  const auto doc = test::read_with_tomllib(config);
  ASSERT_TRUE(doc.is_object()) << doc.dump();
  EXPECT_EQ(doc["quick_memories"], as_json(memories));
}

TEST(SaveQuickMemories, TemplateFileChangesInItsLastLineOnly) {
  TempDir dir;
  const auto config = dir / "config.toml";
  load_settings(config);  // first start writes the template

  const auto stored = save_quick_memories(config, with_memories(ONE));
  EXPECT_EQ(stored.result, SaveResult::Edited);
  EXPECT_FALSE(stored.warning);
  std::string expected(DEFAULT_CONFIG);
  expected.replace(expected.rfind("quick_memories = []"), std::string::npos,
                   "quick_memories = [{ position = 1, frequency = 7100000, mode = \"LSB\" }]\n");
  EXPECT_EQ(test::read_file(config), expected);
  expect_reads_back(config, ONE);

  save_quick_memories(config, with_memories(TWO));
  expect_reads_back(config, TWO);

  save_quick_memories(config, with_memories({}));
  EXPECT_EQ(test::read_file(config), DEFAULT_CONFIG);
  EXPECT_EQ(entries_in(dir.path()), 1U);
}

TEST(SaveQuickMemories, TablesBecomeOneInlineLine) {
  TempDir dir;
  const auto config = dir / "config.toml";
  const std::string head = "# my radio\n" + test::REQUIRED_KEYS + "console_level = \"DEBUG\" # noisy\n";
  test::write_file(config, head + "\n[[quick_memories]]\nposition = 2\nfrequency = 3573000\nmode = \"USB\"\n");

  EXPECT_EQ(save_quick_memories(config, with_memories(TWO)).result, SaveResult::Edited);
  EXPECT_EQ(test::read_file(config),
            head + "quick_memories = [{ position = 1, frequency = 7100000, mode = \"LSB\" }, "
                   "{ position = 6, frequency = 14074000, mode = \"USB\" }]\n\n");
  expect_reads_back(config, TWO);
}

TEST(SaveQuickMemories, MissingKeyIsAddedAfterTheLastRootKey) {
  TempDir dir;
  const auto config = dir / "config.toml";
  test::write_file(config, test::REQUIRED_KEYS + "\n[notes]\ntext = \"mine\"\n");

  EXPECT_EQ(save_quick_memories(config, with_memories(ONE)).result, SaveResult::Edited);
  EXPECT_EQ(test::read_file(config),
            test::REQUIRED_KEYS + "quick_memories = [{ position = 1, frequency = 7100000, mode = \"LSB\" }]\n" +
                "\n[notes]\ntext = \"mine\"\n");
  expect_reads_back(config, ONE);
}

TEST(SaveQuickMemories, ModeTextIsEscaped) {
  TempDir dir;
  const auto config = dir / "config.toml";
  load_settings(config);
  const std::vector<QuickMemory> odd = {{3, 1, "a\"b\\c\n]"}};
  EXPECT_EQ(save_quick_memories(config, with_memories(odd)).result, SaveResult::Edited);
  expect_reads_back(config, odd);
}

TEST(SaveQuickMemories, NoFileWritesThePlainForm) {
  ::umask(022);
  TempDir dir;
  const auto config = dir / "config.toml";
  AppSettings settings = with_memories(TWO);
  settings.cat1_port = "/dev/ttyACM0";

  const auto outcome = save_quick_memories(config, settings);
  EXPECT_EQ(outcome.result, SaveResult::Created);
  EXPECT_FALSE(outcome.warning);
  const std::string text = test::read_file(config);
  EXPECT_EQ(text, serialize_fallback(settings));
  EXPECT_NE(text.find("\nui_spectrum_ratio = 0.30000001192092896\n"), std::string::npos);
  EXPECT_NE(text.find("\ndsp_attack_speed = 18.0\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n[[quick_memories]]\nposition = 6\nfrequency = 14074000\nmode = \"USB\"\n"));
  struct stat info {};
  ASSERT_EQ(::stat(config.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644U);

  expect_reads_back(config, TWO);
  EXPECT_EQ(load_settings(config).settings, settings);
  const auto doc = test::read_with_tomllib(config);
  EXPECT_EQ(doc["ui_spectrum_ratio"].get<double>(), static_cast<double>(0.3F));
  EXPECT_EQ(doc["cat1_port"], "/dev/ttyACM0");
}

TEST(SaveQuickMemories, SymlinkStaysALinkAndModeBitsStay) {
  TempDir dir;
  std::filesystem::create_directory(dir / "dotfiles");
  const auto real = dir / "dotfiles" / "rigpanel.toml";
  test::write_file(real, std::string(DEFAULT_CONFIG));
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink("dotfiles/rigpanel.toml", dir / "config.toml");

  EXPECT_EQ(save_quick_memories(dir / "config.toml", with_memories(ONE)).result, SaveResult::Edited);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "config.toml"));
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640U);
  expect_reads_back(dir / "config.toml", ONE);
  EXPECT_EQ(entries_in(dir / "dotfiles"), 1U);
}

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
  EXPECT_NE(outcome.warning->find("left as it is"), std::string::npos) << *outcome.warning;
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

}  // namespace
}  // namespace rigpanel::settings
