#pragma once
// The built program as an operator starts it: a real window on an X server of the test's own (Xvfb,
// one per test, so tests running side by side never cover each other's windows), X tools to look at
// it and to click it, and the close a window manager sends.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

struct _XDisplay;  // Xlib's Display, without Xlib's macros in every test

namespace rigpanel::whole::test {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path);

// Runs a tool (with its arguments) and gives what it printed. The tool is stopped after 20 s: a
// screenshot tool stuck on a busy X server then fails one attempt instead of hanging the test.
std::string capture(const std::string& command, const std::string& env = "");

// Whether a client can open `display` now.
bool accepts_clients(const std::string& display);

// An Xvfb server of the test's own, on the first free display number.
class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  // ":N", or empty when the server did not start.
  const std::string& display() const { return display_; }
  // Ends the server, its clients' connections with it.
  void stop();

 private:
  void start();
  pid_t pid_ = -1;
  std::string display_;
  ::_XDisplay* held_ = nullptr;  // a client of our own for the server's whole life
};

// The texts' C strings and a null pointer after them, as posix_spawn takes argv and envp; they
// point into `texts`, which must outlive them.
std::vector<char*> spawn_list(std::vector<std::string>& texts);

// This process's environment without DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR, then `entries`
// ("NAME=value"), which replace the inherited ones of their names.
std::vector<std::string> environment_with(const std::vector<std::string>& entries);

// A command line run against `display`.
std::string on(const std::string& display, const std::string& command);

// How the program is started: extra environment entries, and the "config.toml" it finds (none: it
// writes the template).
struct Launch {
  std::vector<std::string> env;
  std::optional<std::string> config;
};

// The program, started in a fresh working directory with its output going to files there, on
// `display` or with no display at all.
class Program {
 public:
  explicit Program(std::optional<std::string> display, const Launch& launch = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const fs::path& dir() const { return dir_.path(); }
  std::string out() const { return read_file(dir_ / "stdout"); }
  std::string err() const { return read_file(dir_ / "stderr"); }

  // The exit status, waiting at most `limit`; nothing when it is still running.
  std::optional<int> wait_exit(std::chrono::seconds limit);
  // The program's top-level window with the given title, once it is mapped.
  std::optional<unsigned long> find_window(const std::string& title);

 private:
  std::string display_;
  rigpanel::test::TempDir dir_{"rigpanel_whole"};
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// What a window manager does when the operator clicks the close button: WM_DELETE_WINDOW.
bool send_wm_delete(const std::string& display_name, unsigned long window);

// A left click at window coordinates (x, y), as the operator makes it. Under Xvfb the program learns
// where the pointer is from clicks only: the control stays hovered until the next click elsewhere.
void click(const std::string& display, unsigned long window, int x, int y);

// "r,g,b" of one pixel of a PNG.
std::string pixel(const fs::path& png, int x, int y);

// How many pixels of each colour ("r,g,b") the rectangle holds.
std::map<std::string, long> colour_counts(const fs::path& png, int x, int y, int w, int h);

// The side panels' and the central area's fills, as colour_share reads a colour.
inline constexpr const char* SIDE_FILL = "20,20,22";
inline constexpr const char* CENTRAL_FILL = "15,15,18";

// The share of pixels in the rectangle that are exactly "r,g,b", 0 to 1.
double colour_share(const fs::path& png, int x, int y, int w, int h, const std::string& colour);

// A screenshot of the window, in the program's directory.
fs::path screenshot(const std::string& display, const Program& program, unsigned long window);

// A screenshot once `ready` holds for it, or the last one taken when `limit` has passed: frames
// come at the repaint interval, later when the machine is busy.
fs::path screenshot_when(const std::string& display, const Program& program, unsigned long window,
                         const std::function<bool(const fs::path&)>& ready,
                         std::chrono::seconds limit = std::chrono::seconds(90));

}  // namespace rigpanel::whole::test
