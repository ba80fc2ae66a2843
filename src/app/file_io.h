#pragma once
// Whole-file access for the files the program keeps itself ("config.toml", the memory files, the
// exports): the owner of a descriptor, a bounded read of regular files only, and writes that go
// through a temporary file and rename so that a failure never leaves a half-written file behind.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rigpanel {

// Owns one open descriptor and closes it when it goes; -1 is none.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { close(); }

  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool valid() const { return fd_ >= 0; }
  // Hands the descriptor over without closing it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Close and report the error: on some file systems a failed write only shows up here.
  int close();

 private:
  int fd_ = -1;
};

enum class FileStatus { Ok, Missing, Failed };

struct FileText {
  FileStatus status = FileStatus::Failed;
  std::string text;   // the content when Ok
  std::string error;  // why, when Failed
};

// Reads a whole regular file of at most `max_bytes`. A FIFO, a device or a directory is refused
// without blocking on it, and so is a larger file, before it is read into memory.
FileText read_regular_file(const std::filesystem::path& path, std::size_t max_bytes);

// Follows a chain of symbolic links to the final name, which need not exist yet.
std::filesystem::path resolve_symlinks(const std::filesystem::path& path);

enum class WriteMode {
  Replace,    // the file exists: keep its mode bits (and owner where allowed), swap the content
  CreateNew,  // the file must not exist: mode 0666 less the umask; fails if it appeared meanwhile
};

// Writes `text` to a temporary file next to `path`, syncs it and renames it over `path` (`path`
// must already be resolved). Replace refuses a file that could not be written in place. Returns
// the reason on failure; the old file is then untouched.
std::optional<std::string> write_file_atomically(const std::filesystem::path& path, std::string_view text,
                                                 WriteMode mode);

// Replaces file with text through write_file_atomically, so a failed write leaves the previous file
// whole. A symbolic link is followed and its target replaced. A name that is no regular file (a FIFO,
// a device, a folder) is refused without being opened. A new file gets mode 0666 less the umask, a
// replaced one keeps its mode. True only when the whole text is in place.
bool write_whole_file(const std::filesystem::path& file, std::string_view text);

}  // namespace rigpanel
