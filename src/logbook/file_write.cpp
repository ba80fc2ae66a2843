#include "logbook/file_write.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "app/file_io.h"

namespace rigpanel::logbook {

bool write_whole_file(const std::filesystem::path& file, std::string_view text) {
  const std::string& path = file.native();
  if (path.empty() || path.find('\0') != std::string::npos) {
    return false;
  }
  const std::filesystem::path target = resolve_symlinks(file);
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    return errno == ENOENT && !write_file_atomically(target, text, WriteMode::CreateNew);
  }
  // Opening a FIFO would wait for a reader and hang the window; a device or a folder is no export.
  if (!S_ISREG(info.st_mode)) {
    return false;
  }
  return !write_file_atomically(target, text, WriteMode::Replace);
}

}  // namespace rigpanel::logbook
