// The descriptor owner and the bounded read, on real files in a temporary folder. The writes are
// tested through their callers: the settings save and the logbook's exports.
#include "app/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "support/temp_dir.h"

namespace rigpanel {
namespace {

namespace fs = std::filesystem;

using rigpanel::test::TempDir;

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

int open_a_file(const TempDir& dir) {
  std::ofstream(dir / "f", std::ios::binary) << "x";
  return ::open((dir / "f").c_str(), O_RDONLY | O_CLOEXEC);
}

TEST(FileDescriptor, ClosesWhatItOwnsExactlyOnce) {
  TempDir dir;
  const int first = open_a_file(dir);
  ASSERT_GE(first, 0);
  {
    FileDescriptor owner(first);
    EXPECT_TRUE(owner.valid());
    EXPECT_EQ(owner.get(), first);
  }
  EXPECT_FALSE(is_open(first));

  // Moved from: the new owner closes it, the old one owns nothing.
  const int second = open_a_file(dir);
  FileDescriptor moved;
  {
    FileDescriptor owner(second);
    moved = std::move(owner);
    EXPECT_FALSE(owner.valid());
  }
  EXPECT_TRUE(is_open(second));
  // Assigning another closes the one held before.
  moved = FileDescriptor(open_a_file(dir));
  EXPECT_FALSE(is_open(second));

  // Released: handed over, not closed.
  const int third = moved.get();
  EXPECT_EQ(moved.release(), third);
  EXPECT_FALSE(moved.valid());
  EXPECT_TRUE(is_open(third));
  ::close(third);

  FileDescriptor closed(open_a_file(dir));
  EXPECT_EQ(closed.close(), 0);
  EXPECT_FALSE(closed.valid());
  EXPECT_EQ(closed.close(), 0);  // nothing left to close
}

TEST(ReadRegularFile, ReadsRegularFilesUpToTheBoundAndRefusesTheRest) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    FileStatus status;
    std::string text;   // when Ok
    std::string error;  // when Failed
  } cases[] = {
      {"empty file", [](const fs::path& p) { std::ofstream(p) << ""; }, FileStatus::Ok, "", ""},
      {"at the bound", [](const fs::path& p) { std::ofstream(p) << "0123456789"; }, FileStatus::Ok, "0123456789",
       ""},
      {"one byte past the bound", [](const fs::path& p) { std::ofstream(p) << "0123456789!"; }, FileStatus::Failed,
       "", "it is larger than 10 bytes"},
      {"a link to a regular file",
       [](const fs::path& p) {
         std::ofstream(p.string() + ".target") << "linked";
         fs::create_symlink(p.filename().string() + ".target", p);
       },
       FileStatus::Ok, "linked", ""},
      {"missing", [](const fs::path&) {}, FileStatus::Missing, "", "No such file or directory"},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, FileStatus::Failed, "",
       "it is a directory"},
      // Opened blocking, a FIFO without a writer would hang here.
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, FileStatus::Failed, "",
       "it is not a regular file"},
  };
  TempDir dir;
  int index = 0;
  for (const auto& c : cases) {
    const fs::path path = dir / ("case" + std::to_string(index++));
    c.make(path);
    const FileText read = read_regular_file(path, 10);
    EXPECT_EQ(read.status, c.status) << c.what;
    EXPECT_EQ(read.text, c.text) << c.what;
    EXPECT_EQ(read.error, c.error) << c.what;
  }
}

}  // namespace
}  // namespace rigpanel
