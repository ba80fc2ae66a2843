#include "app/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

namespace rigpanel {
namespace {

std::string errno_text(int error) { return std::strerror(error); }

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// A fresh temporary name beside the target; the pid and a counter keep two writers apart.
std::filesystem::path temporary_name(const std::filesystem::path& path, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  auto name = fmt::format(".{}.tmp-{}-{}-{}", path.filename().string(), ::getpid(), counter++, attempt);
  return path.parent_path() / name;
}

// Moves the finished temporary file into place; CreateNew never replaces a file that appeared.
int publish(const std::filesystem::path& temp, const std::filesystem::path& path, WriteMode mode) {
  if (mode == WriteMode::Replace) {
    return ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
  }
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return errno;
  }
  // File systems without RENAME_NOREPLACE: a hard link fails the same way on an existing name.
  if (::link(temp.c_str(), path.c_str()) != 0) {
    return errno;
  }
  ::unlink(temp.c_str());
  return 0;
}

void sync_directory(const std::filesystem::path& dir) {
  FileDescriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) {
    ::fsync(fd.get());
  }
}

std::string larger_than(std::size_t max_bytes) { return fmt::format("it is larger than {} bytes", max_bytes); }

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int FileDescriptor::close() {
  const int result = fd_ >= 0 ? ::close(fd_) : 0;
  fd_ = -1;
  return result;
}

FileText read_regular_file(const std::filesystem::path& path, std::size_t max_bytes) {
  FileText result;
  // O_NONBLOCK so that a FIFO named like the file cannot hang start-up or a frame.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) {
    result.status = errno == ENOENT ? FileStatus::Missing : FileStatus::Failed;
    result.error = errno_text(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = errno_text(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
    return result;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    result.error = larger_than(max_bytes);
    return result;
  }
  result.text.reserve(static_cast<std::size_t>(info.st_size));
  // The file may grow while it is read: the bound holds for what is read, not for what fstat said.
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      result.error = errno_text(errno);
      return result;
    }
    if (got == 0) {
      break;
    }
    if (result.text.size() + static_cast<size_t>(got) > max_bytes) {
      result.text.clear();
      result.error = larger_than(max_bytes);
      return result;
    }
    result.text.append(buffer, static_cast<size_t>(got));
  }
  result.status = FileStatus::Ok;
  return result;
}

std::filesystem::path resolve_symlinks(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  // The kernel's own limit for a chain of links; a loop simply stops there.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)) || error) {
      return current;
    }
    const auto target = std::filesystem::read_symlink(current, error);
    if (error) {
      return current;
    }
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current;
}

std::optional<std::string> write_file_atomically(const std::filesystem::path& path, std::string_view text,
                                                 WriteMode mode) {
  struct stat old {};
  if (mode == WriteMode::Replace && ::stat(path.c_str(), &old) != 0) {
    return fmt::format("cannot inspect it: {}", errno_text(errno));
  }
  // The rename needs only the folder's permission; a file the operator made read-only stays so.
  if (mode == WriteMode::Replace && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return fmt::format("cannot write it: {}", errno_text(errno));
  }
  std::filesystem::path temp;
  int fd_number = -1;
  for (unsigned attempt = 0; attempt < 100 && fd_number < 0; ++attempt) {
    temp = temporary_name(path, attempt);
    // Replace starts private and takes the old mode below; a new file gets 0666 less the umask.
    const mode_t create_mode = mode == WriteMode::Replace ? 0600 : 0666;
    fd_number = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, create_mode);
    if (fd_number < 0 && errno != EEXIST) {
      return fmt::format("cannot create a temporary file beside it: {}", errno_text(errno));
    }
  }
  if (fd_number < 0) {
    return std::string("cannot create a temporary file beside it");
  }
  FileDescriptor fd(fd_number);
  auto fail = [&](std::string_view what, int error) {
    fd.close();
    ::unlink(temp.c_str());
    return fmt::format("{}: {}", what, errno_text(error));
  };
  if (mode == WriteMode::Replace) {
    // Owner and group can only be kept by a privileged process; a failure there is harmless.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
    }
    if (::fchmod(fd.get(), old.st_mode & 07777) != 0) {
      return fail("cannot set its mode", errno);
    }
  }
  if (!write_all(fd.get(), text)) {
    return fail("cannot write", errno);
  }
  if (::fsync(fd.get()) != 0) {
    return fail("cannot sync", errno);
  }
  if (fd.close() != 0) {
    return fail("cannot write", errno);
  }
  if (const int error = publish(temp, path, mode); error != 0) {
    ::unlink(temp.c_str());
    return fmt::format("cannot rename the new file into place: {}", errno_text(error));
  }
  sync_directory(path.parent_path());
  return std::nullopt;
}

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

}  // namespace rigpanel
