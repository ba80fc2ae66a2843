#pragma once
// Whole-file access for "config.toml": a bounded read of regular files only, and writes that go
// through a temporary file and rename so that a failure never leaves a half-written file behind.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rigpanel {

// Far above any real settings file; a larger one is refused rather than read into memory.
inline constexpr std::size_t MAX_CONFIG_BYTES = 4 * 1024 * 1024;

enum class ReadStatus { Ok, Missing, Failed };

struct FileText {
  ReadStatus status = ReadStatus::Failed;
  std::string text;   // the content when Ok
  std::string error;  // why, when Failed
};

// Reads a whole regular file. A FIFO, a device or a directory is refused without blocking on it.
FileText read_config_file(const std::filesystem::path& path);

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

}  // namespace rigpanel
