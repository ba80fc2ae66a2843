#pragma once
// A weston compositor of the test's own, Debian's package as scripts/setup installs it: nested in an
// X server (its output is a window there, which a screenshot of the X server shows), or on its
// headless back end (no output to look at and no input seat).
#include <sys/types.h>

#include <string>

#include "support/temp_dir.h"

namespace rigpanel::whole::test {

class Weston {
 public:
  // Nested in the X server `x_display`; headless when it is empty.
  explicit Weston(const std::string& x_display);
  ~Weston();
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  // The compositor's socket as an absolute path, for WAYLAND_DISPLAY; empty when it did not start.
  const std::string& socket() const { return socket_; }
  // What weston logged, for a failure message.
  std::string log() const;
  // Ends the compositor at once, as a crash would: its clients' connections break.
  void kill();

 private:
  rigpanel::test::TempDir dir_{"rigpanel_weston"};
  pid_t pid_ = -1;
  std::string socket_;
};

}  // namespace rigpanel::whole::test
