#include "cat/serial_port.h"

// termios2 (any baud rate through BOTHER) comes from the kernel headers; glibc's <termios.h> must
// stay out of this file because the two define the same names.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace rigpanel::cat {
namespace {

std::string os_error(int err) { return std::generic_category().message(err); }

// The bits this port sets; the driver may legitimately rewrite others (a BOTHER rate that matches a
// standard one comes back as that B-constant, for example), so only these are compared.
constexpr tcflag_t CFLAG_MASK = CSIZE | PARENB | CSTOPB | CRTSCTS | CREAD | CLOCAL;
constexpr tcflag_t IFLAG_MASK =
    IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK;
constexpr tcflag_t OFLAG_MASK = OPOST;
constexpr tcflag_t LFLAG_MASK = ECHO | ECHONL | ICANON | ISIG | IEXTEN;

void make_raw_8n1(termios2& tio, std::uint32_t baud) {
  tio.c_iflag &= ~IFLAG_MASK;
  tio.c_oflag &= ~OFLAG_MASK;
  tio.c_lflag &= ~LFLAG_MASK;
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  tio.c_ispeed = baud;
  tio.c_ospeed = baud;
  // Reads never block inside read(): poll() carries the timeout.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
}

bool settings_applied(const termios2& wanted, const termios2& got) {
  return (wanted.c_cflag & CFLAG_MASK) == (got.c_cflag & CFLAG_MASK) &&
         (wanted.c_iflag & IFLAG_MASK) == (got.c_iflag & IFLAG_MASK) &&
         (wanted.c_oflag & OFLAG_MASK) == (got.c_oflag & OFLAG_MASK) &&
         (wanted.c_lflag & LFLAG_MASK) == (got.c_lflag & LFLAG_MASK) &&
         wanted.c_cc[VMIN] == got.c_cc[VMIN] && wanted.c_cc[VTIME] == got.c_cc[VTIME] &&
         wanted.c_ispeed == got.c_ispeed && wanted.c_ospeed == got.c_ospeed;
}

OpenResult failure(std::string text) { return OpenResult{nullptr, std::move(text)}; }

OpenResult device_failure(const std::string& path, int err) {
  if (err == ENOTTY) return failure(fmt::format("{}: not a serial port ({})", path, os_error(err)));
  return failure(fmt::format("{}: {}", path, os_error(err)));
}

// poll() for `events`, restarting after signals without stretching the overall wait.
int wait_for(int fd, short events, std::chrono::milliseconds timeout, short& revents) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd pfd{fd, events, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    revents = pfd.revents;
    return ready;
  }
}

}  // namespace

OpenResult TermiosSerialPort::open(const std::string& path, std::uint32_t baud,
                                   std::chrono::milliseconds timeout) {
  // open() would silently stop at the NUL and open a different device.
  if (path.find('\0') != std::string::npos) return failure("Invalid serial port path (it holds a NUL byte)");

  // O_NOCTTY: a hang-up must never send SIGHUP to us; O_NONBLOCK: no wait for carrier.
  FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return device_failure(path, errno);

  // The lock comes first, so a port held by another program never gets its exclusive flag from us.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return failure("Unable to acquire exclusive lock on serial port");
    return failure(fmt::format("{}: cannot lock: {}", path, os_error(errno)));
  }
  if (::ioctl(fd.get(), TIOCEXCL) != 0) return device_failure(path, errno);
  // From here the port holds the line: an early return clears the exclusive flag as it closes.
  std::unique_ptr<TermiosSerialPort> port(new TermiosSerialPort(std::move(fd), timeout));
  const int line = port->fd_.get();

  termios2 tio{};
  if (::ioctl(line, TCGETS2, &tio) != 0) return device_failure(path, errno);
  make_raw_8n1(tio, baud);
  if (::ioctl(line, TCSETS2, &tio) != 0) return device_failure(path, errno);
  termios2 applied{};
  if (::ioctl(line, TCGETS2, &applied) != 0 || !settings_applied(tio, applied)) {
    return failure("Settings did not apply correctly");
  }
  return OpenResult{std::move(port), {}};
}

// fd_ closes after this, which also drops the flock.
TermiosSerialPort::~TermiosSerialPort() { ::ioctl(fd_.get(), TIOCNXCL); }

ReadResult TermiosSerialPort::read(std::span<std::uint8_t> buffer) {
  short revents = 0;
  const int ready = wait_for(fd_.get(), POLLIN, timeout_, revents);
  if (ready < 0) return {ReadStatus::Error, 0, os_error(errno)};
  if (ready == 0) return {ReadStatus::TimedOut, 0, {}};
  if (revents & POLLIN) {
    const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
    if (n > 0) return {ReadStatus::Data, static_cast<std::size_t>(n), {}};
    // Readable yet nothing to read: the line hung up (a pty whose master closed, an unplugged adapter).
    if (n == 0) return {ReadStatus::Error, 0, "Device disconnected"};
    if (errno == EAGAIN || errno == EINTR || errno == ETIMEDOUT) return {ReadStatus::TimedOut, 0, {}};
    return {ReadStatus::Error, 0, os_error(errno)};
  }
  if (revents & POLLHUP) return {ReadStatus::Error, 0, "Device disconnected"};
  if (revents & POLLNVAL) return {ReadStatus::Error, 0, "Device closed"};
  return {ReadStatus::Error, 0, "Device error"};
}

bool TermiosSerialPort::write_all(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd_.get(), text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    short revents = 0;
    if (wait_for(fd_.get(), POLLOUT, timeout_, revents) <= 0) return false;
    if (!(revents & POLLOUT)) return false;
  }
  return true;
}

}  // namespace rigpanel::cat
