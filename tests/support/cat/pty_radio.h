#pragma once
// The fake radio on a pseudo-terminal: the program opens the slave path with its real serial port
// while a pump thread carries bytes between the master and the FakeRadio on the real clock.
// Also the helpers that play other processes on the same device (a lock holder, an unprivileged
// second opener).
#include <atomic>
#include <string>
#include <sys/types.h>
#include <thread>

#include "support/cat/fake_radio.h"

namespace rigpanel::cat::test {

class PtyRadio {
 public:
  explicit PtyRadio(FakeRadio& radio);
  ~PtyRadio();
  PtyRadio(const PtyRadio&) = delete;
  PtyRadio& operator=(const PtyRadio&) = delete;

  const std::string& slave_path() const { return slave_path_; }
  // The harness's own descriptor of the slave. Keeping it open keeps the master from hanging up
  // while the program has the port closed; its termios is the port's termios.
  int slave_fd() const { return slave_fd_; }

  // An unplugged adapter: waits until the program has read everything the radio sent (a hang-up
  // discards unread input), then closes the master.
  void hangup();
  // True when nobody holds the flock on the device (the program's port is closed).
  bool lock_is_free() const;

 private:
  void pump();

  FakeRadio& radio_;
  int master_fd_ = -1;
  int slave_fd_ = -1;
  std::string slave_path_;
  std::atomic<bool> stop_{false};
  std::thread pump_;
};

// Another process holding flock(LOCK_EX) on `path` until this object is destroyed.
class ForeignLock {
 public:
  explicit ForeignLock(const std::string& path);
  ~ForeignLock();
  ForeignLock(const ForeignLock&) = delete;
  ForeignLock& operator=(const ForeignLock&) = delete;
  bool holding() const { return holding_; }

 private:
  pid_t child_ = -1;
  int release_fd_ = -1;
  bool holding_ = false;
};

// Tries open(O_RDWR|O_NOCTTY|O_NONBLOCK) of `path` in a child running as uid/gid 65534 (root is not
// refused by TIOCEXCL). Returns 0 when the open worked, the errno when it failed, and -1 when the
// child could not drop its privileges. The device must be owned by 65534 (see give_to_nobody).
int open_as_nobody(const std::string& path);
bool give_to_nobody(int fd);

}  // namespace rigpanel::cat::test
