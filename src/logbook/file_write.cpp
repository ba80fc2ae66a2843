#include "logbook/file_write.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace rigpanel::logbook {

bool write_whole_file(const std::filesystem::path& file, std::string_view text) {
  const std::string& path = file.native();
  if (path.empty() || path.find('\0') != std::string::npos) {
    return false;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    return false;
  }
  bool complete = true;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      complete = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) {
    complete = false;
  }
  return complete;
}

}  // namespace rigpanel::logbook
