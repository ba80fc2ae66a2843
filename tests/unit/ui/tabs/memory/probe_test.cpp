/*
 * Tests how the memory tab finds its folder below a working directory and lists its files. The
 * fixture makes "work" inside a temporary root, so "../memory" seen from the base lands in the
 * root. touch writes an empty JSON array at a path and creates its parent directories. The tests
 * expect dist/memory to be tried before memory, and memory before ../memory. The first candidate
 * that is a directory wins even when it is empty, and only names ending exactly in ".json" are
 * listed, sorted by bytes.
 */
#include "ui/tabs/memory/tab.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace rigpanel::ui::tabs::memory {
namespace {

namespace fs = std::filesystem;

class MemoryProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = root_ / "work";
    fs::create_directories(base_);
  }
  void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "[]";
  }
  rigpanel::test::TempDir root_{"rigpanel_probe"};
  fs::path base_;
};

// With no folder, the tab keeps its defaults: ascending sort on "freq", the first file and the
// first page.
TEST_F(MemoryProbe, NoFolderGivesAnEmptyTab) {
  MemoryTab tab = make_memory_tab(base_);
  EXPECT_EQ(tab.folder, "");
  EXPECT_TRUE(tab.files.empty());
  EXPECT_TRUE(tab.rows.empty());
  EXPECT_EQ(tab.sort_column, "freq");
  EXPECT_TRUE(tab.ascending);
  EXPECT_EQ(tab.selected_file, 0u);
  EXPECT_EQ(tab.page, 0u);
}

TEST_F(MemoryProbe, ListsExactJsonNamesSortedByBytesWhateverTheirKind) {
  // notes.txt, x.JSON and the bare "json" fail the exact, case-sensitive suffix, while ".json"
  // with nothing before it passes. Byte order puts '.' before 'A' before 'a'.
  for (const char* name : {"b.json", "A.json", "a.json", "notes.txt", "x.JSON", ".json", "json"}) {
    touch(base_ / "memory" / name);
  }
  fs::create_directory(base_ / "memory" / "old.json");
  // A name that is not valid UTF-8 is expected to be left out of the list, while the directory and
  // the symlink are kept.
  touch(base_ / "memory" / "\xff.json");  // not UTF-8
  fs::create_symlink("b.json", base_ / "memory" / "link.json");
  MemoryFolder found = probe_memory_folder(base_);
  EXPECT_EQ(found.folder, "memory");
  EXPECT_EQ(found.files, (std::vector<std::string>{".json", "A.json", "a.json", "b.json", "link.json", "old.json"}));
}

TEST_F(MemoryProbe, TheFirstFolderThatOpensWinsEvenWhenEmpty) {
  fs::create_directories(base_ / "memory");
  touch(root_ / "memory" / "contest.json");  // ../memory
  EXPECT_EQ(probe_memory_folder(base_).folder, "memory");
  EXPECT_TRUE(probe_memory_folder(base_).files.empty());

  touch(base_ / "dist" / "memory" / "z.json");
  EXPECT_EQ(probe_memory_folder(base_).folder, "dist/memory");

  fs::remove_all(base_ / "dist");
  fs::remove_all(base_ / "memory");
  EXPECT_EQ(probe_memory_folder(base_).folder, "../memory");
  EXPECT_EQ(probe_memory_folder(base_).files, std::vector<std::string>{"contest.json"});
}

TEST_F(MemoryProbe, AFileNamedLikeAFolderIsPassedOver) {
  touch(base_ / "dist" / "memory");  // a plain file, not a directory
  touch(base_ / "memory" / "a.json");
  EXPECT_EQ(probe_memory_folder(base_).folder, "memory");
}

TEST_F(MemoryProbe, AFifoNamedJsonIsListedWithoutHanging) {
  fs::create_directories(base_ / "memory");
  // A FIFO blocks a reader until a writer opens it. The tab is expected to list the name yet load
  // no rows from it.
  ASSERT_EQ(mkfifo((base_ / "memory" / "a.json").c_str(), 0600), 0);
  MemoryTab tab = make_memory_tab(base_);
  EXPECT_EQ(tab.files, std::vector<std::string>{"a.json"});
  EXPECT_TRUE(tab.rows.empty());
}

}  // namespace
}  // namespace rigpanel::ui::tabs::memory
