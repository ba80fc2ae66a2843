/*
 * Connects a FakeRadio to a pseudo-terminal. A pump thread polls the master, feeds what the
 * program writes into the radio with real-clock timestamps, and writes back whatever answers are
 * due. hangup acts as an unplugged adapter by first waiting for both directions to drain. The free
 * functions use forked children to stand in for a second process that holds the flock or opens the
 * device unprivileged.
 */
#include "support/cat/pty_radio.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace rigpanel::cat::test {
namespace {

constexpr uid_t NOBODY = 65534;

using std::chrono::milliseconds;

// Continues after short writes and retries on EINTR; a zero or negative result returns false with
// the rest unwritten.
bool write_whole(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

PtyRadio::PtyRadio(FakeRadio& radio) : radio_(radio) {
  char name[128] = {};
  termios raw{};
  ::cfmakeraw(&raw);
  // Raw termios on the pair keeps the line discipline from echoing or editing the CAT bytes.
  if (::openpty(&master_fd_, &slave_fd_, name, &raw, nullptr) != 0) throw std::runtime_error("openpty failed");
  ::fcntl(master_fd_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_fd_, F_SETFD, FD_CLOEXEC);
  slave_path_ = name;
  // The thread starts last because pump uses master_fd_ and radio_ at once.
  pump_ = std::thread([this] { pump(); });
}

PtyRadio::~PtyRadio() {
  stop_ = true;
  if (pump_.joinable()) pump_.join();
  if (master_fd_ >= 0) ::close(master_fd_);
  ::close(slave_fd_);
}

void PtyRadio::pump() {
  char buffer[4096];
  while (!stop_) {
    // The poll waits at most 5 ms, so stop_ is rechecked often, and less when an answer is due
    // sooner: due in 3 ms waits 3 ms, and overdue waits 0.
    int wait_ms = 5;
    if (auto next = radio_.next_due()) {
      const auto left = std::chrono::duration_cast<milliseconds>(*next - FakeRadio::Clock::now()).count();
      wait_ms = static_cast<int>(std::clamp<long long>(left, 0, 5));
    }
    pollfd pfd{master_fd_, POLLIN, 0};
    if (::poll(&pfd, 1, wait_ms) > 0 && (pfd.revents & POLLIN)) {
      const ssize_t n = ::read(master_fd_, buffer, sizeof buffer);
      if (n > 0) radio_.receive(FakeRadio::Clock::now(), std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    // At most 4096 bytes leave per loop; the rest stay queued for the next one.
    const std::string due = radio_.take_due(FakeRadio::Clock::now(), sizeof buffer);
    if (!due.empty()) write_whole(master_fd_, due);
  }
}

void PtyRadio::hangup() {
  if (master_fd_ < 0) return;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    int unread = 0;
    ::ioctl(slave_fd_, FIONREAD, &unread);
    // Stops waiting when the radio's queue and the slave's unread input are both empty, or after
    // five seconds.
    if ((radio_.queued_bytes() == 0 && unread == 0) || std::chrono::steady_clock::now() > give_up) break;
    std::this_thread::sleep_for(milliseconds(2));
  }
  stop_ = true;
  if (pump_.joinable()) pump_.join();
  ::close(master_fd_);
  master_fd_ = -1;
}

bool PtyRadio::lock_is_free() const {
  // If the exclusive lock can be taken, no one else holds it; it is released at once.
  if (::flock(slave_fd_, LOCK_EX | LOCK_NB) != 0) return false;
  ::flock(slave_fd_, LOCK_UN);
  return true;
}

ForeignLock::ForeignLock(const std::string& path) {
  int ready[2];
  int release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  child_ = ::fork();
  // The child takes the lock, reports '1' or '0' through ready, then blocks on release, so it
  // holds the lock for as long as this object lives.
  if (child_ == 0) {
    // Only async-signal-safe calls in the child of a threaded program.
    ::close(ready[0]);
    ::close(release[1]);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    char byte;
    (void)!::read(release[0], &byte, 1);  // returns when the parent closes its end
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_fd_ = release[1];
  char ok = '0';
  // A failed fork, or a child that exits before reporting, leaves holding_ false.
  if (child_ > 0 && ::read(ready[0], &ok, 1) == 1) holding_ = ok == '1';
  ::close(ready[0]);
}

ForeignLock::~ForeignLock() {
  if (release_fd_ >= 0) ::close(release_fd_);
  if (child_ > 0) ::waitpid(child_, nullptr, 0);
}

bool give_to_nobody(int fd) { return ::fchown(fd, NOBODY, NOBODY) == 0; }

int open_as_nobody(const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) ::_exit(255);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ::_exit(fd >= 0 ? 0 : (errno & 0x7F));
  }
  if (child < 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  return code == 255 ? -1 : code;
}

}  // namespace rigpanel::cat::test
