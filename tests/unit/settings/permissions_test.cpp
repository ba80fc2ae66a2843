// Files another user owns: run in a child that drops root, since root reads and writes everything.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "settings/quick_memory_save.h"
#include "unit/settings/settings_files.h"

namespace rigpanel::settings {
namespace {

constexpr uid_t NOBODY = 65534;

void become_nobody() {
  if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) {
    std::_Exit(2);
  }
}

bool mentions(const std::optional<std::string>& warning, std::string_view text) {
  return warning && warning->find(text) != std::string::npos;
}

// Child bodies: exit 0 when the outcome is the expected one.
[[noreturn]] void load_as_nobody(const std::filesystem::path& config) {
  become_nobody();
  const auto outcome = load_settings(config);
  std::_Exit(outcome.settings == AppSettings{} && mentions(outcome.warning, "Permission denied") ? 0 : 1);
}

// No file, and a folder the template cannot be written to: the built-in values, silently.
[[noreturn]] void first_start_as_nobody(const std::filesystem::path& config) {
  become_nobody();
  const auto outcome = load_settings(config);
  std::_Exit(outcome.settings == AppSettings{} && !outcome.warning ? 0 : 1);
}

[[noreturn]] void save_as_nobody(const std::filesystem::path& config, std::string_view reason) {
  become_nobody();
  AppSettings settings;
  settings.quick_memories = {{1, 7100000, "LSB"}};
  const auto outcome = save_quick_memories(config, settings);
  std::_Exit(outcome.result == SaveResult::NotSaved && mentions(outcome.warning, reason) ? 0 : 1);
}

class OtherUsersFile : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "needs root to run a child as another user";
    }
    ::chmod(dir_.path().c_str(), 0755);
    test::write_file(config_, std::string(DEFAULT_CONFIG));
  }

  test::TempDir dir_;
  std::filesystem::path config_ = dir_ / "config.toml";
};

TEST_F(OtherUsersFile, UnreadableFileGivesTheTemplateWithAWarning) {
  ::chmod(config_.c_str(), 0600);
  EXPECT_EXIT(load_as_nobody(config_), testing::ExitedWithCode(0), "");
  EXPECT_EQ(test::read_file(config_), DEFAULT_CONFIG);
}

TEST_F(OtherUsersFile, FirstStartInAFolderWithoutWriteAccessGivesTheTemplateSilently) {
  std::filesystem::remove(config_);
  EXPECT_EXIT(first_start_as_nobody(config_), testing::ExitedWithCode(0), "");
  EXPECT_EQ(test::entries_in(dir_.path()), 0U);
}

// A writable file in a folder we cannot write: no temporary file, so no save, and no in-place
// truncation that a crash could leave half-written.
TEST_F(OtherUsersFile, FolderWithoutWriteAccessLeavesTheFileAsItIs) {
  ::chmod(config_.c_str(), 0666);
  EXPECT_EXIT(save_as_nobody(config_, "temporary file"), testing::ExitedWithCode(0), "");
  EXPECT_EQ(test::read_file(config_), DEFAULT_CONFIG);
}

// The operator's own read-only file in their own folder: a rename could replace it, but a file
// made read-only is not to be rewritten.
TEST_F(OtherUsersFile, ReadOnlyFileIsNotRewritten) {
  ASSERT_EQ(::chown(dir_.path().c_str(), NOBODY, NOBODY), 0);
  ASSERT_EQ(::chown(config_.c_str(), NOBODY, NOBODY), 0);
  ::chmod(config_.c_str(), 0444);
  EXPECT_EXIT(save_as_nobody(config_, "cannot write it: Permission denied"), testing::ExitedWithCode(0), "");
  EXPECT_EQ(test::read_file(config_), DEFAULT_CONFIG);
  EXPECT_EQ(test::entries_in(dir_.path()), 1U);
}

}  // namespace
}  // namespace rigpanel::settings
