// The built program as an operator starts it: a real window on an X server of its own (Xvfb, one per
// test, so tests running side by side never cover each other's windows), closed the way a window
// manager closes it.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "settings/settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a tool (with its arguments) and gives what it printed. The tool is stopped after 20 s: a
// screenshot tool stuck on a busy X server then fails one attempt instead of hanging the test.
std::string capture(const std::string& command, const std::string& env = "") {
  std::string out;
  const std::string line = env + " timeout -k 2 20 " + command;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// An Xvfb server of the test's own, on the first free display number.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    while (pid_ > 0 && poll(&ready, 1, 10000) == 1) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // ":N", or empty when the server did not start.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A command line run against `display`.
std::string on(const std::string& display, const std::string& command) {
  return capture(command, "DISPLAY=" + display);
}

// The program, started in a fresh working directory with its output going to files there, on
// `display` or with no display at all.
class Program {
 public:
  explicit Program(std::optional<std::string> display, const std::vector<std::string>& extra_env = {})
      : display_(display.value_or("")) {
    dir_ = fs::temp_directory_path() / ("rigpanel_whole_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "run");
    fs::permissions(dir_ / "run", fs::perms::owner_all);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0) continue;
      if (entry.rfind("XDG_RUNTIME_DIR=", 0) == 0) continue;
      env.push_back(entry);
    }
    if (display) env.push_back("DISPLAY=" + *display);
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    // Every login session has one; without it libwayland complains on stderr before SDL gives up.
    env.push_back("XDG_RUNTIME_DIR=" + (dir_ / "run").string());
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    std::string binary = std::string(RIGPANEL_BINARY_DIR) + "/src/rigpanel";
    char* argv[] = {binary.data(), nullptr};
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }

  ~Program() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const fs::path& dir() const { return dir_; }
  std::string out() const { return read_file(dir_ / "stdout"); }
  std::string err() const { return read_file(dir_ / "stderr"); }

  // The exit status, waiting at most `limit`; nothing when it is still running.
  std::optional<int> wait_exit(std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!status_ && std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    return status_;
  }

  // The program's top-level window with the given title, once it is mapped. --all: xdotool's
  // default is any one condition, which would find another test's window.
  std::optional<unsigned long> find_window(const std::string& title) {
    auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
      std::string ids = on(display_, "xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                                         " --name '^" + title + "$' 2>/dev/null");
      if (!ids.empty()) return std::stoul(ids);
      if (wait_exit(0s)) return std::nullopt;
      std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
  }

 private:
  std::string display_;
  fs::path dir_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// What a window manager does when the operator clicks the close button: WM_DELETE_WINDOW.
// libX11 is opened at run time so the test needs no link of its own.
bool send_wm_delete(const std::string& display_name, unsigned long window) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto atom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
  auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(x11, "XSendEvent"));
  auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XFlush"));
  auto close = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
  if (!open || !atom || !send || !flush || !close) return false;
  Display* display = open(display_name.c_str());
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(atom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  bool sent = send(display, window, False, NoEventMask, &event) != 0;
  flush(display);
  close(display);
  return sent;
}

// "r,g,b" of one pixel of a PNG.
std::string pixel(const fs::path& png, int x, int y) {
  std::string out = capture("convert '" + png.string() + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                            std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," +
                            std::to_string(y) + "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," +
                            std::to_string(y) + "}.b)]' info: 2>/dev/null");
  return out;
}

// The share of pixels in the rectangle that are exactly "r,g,b", 0 to 1.
double colour_share(const fs::path& png, int x, int y, int w, int h, const std::string& colour) {
  std::string out = capture("convert '" + png.string() + "' -crop " + std::to_string(w) + "x" + std::to_string(h) +
                            "+" + std::to_string(x) + "+" + std::to_string(y) + " +repage -fill black +opaque 'rgb(" +
                            colour + ")' -fill white -opaque 'rgb(" + colour + ")' -format '%[fx:mean]' info: 2>/dev/null");
  return out.empty() ? 0.0 : std::stod(out);
}

constexpr const char* SIDE_FILL = "20,20,22";
constexpr const char* CENTRAL_FILL = "15,15,18";

class WholeProgram : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(x_.display().empty()) << "Xvfb did not start"; }
  const std::string& display() const { return x_.display(); }
  // A screenshot of the window, in the program's directory.
  fs::path screenshot(const Program& program, unsigned long window) {
    fs::path shot = program.dir() / "shot.png";
    on(display(), "import -window " + std::to_string(window) + " '" + shot.string() + "' 2>/dev/null");
    return shot;
  }
  // A screenshot once `ready` holds for it, or the last one taken after 15 s: frames come at the
  // repaint interval, later when the machine is busy.
  fs::path screenshot_when(const Program& program, unsigned long window,
                           const std::function<bool(const fs::path&)>& ready) {
    auto until = std::chrono::steady_clock::now() + 15s;
    fs::path shot;
    do {
      shot = screenshot(program, window);
      if (ready(shot)) break;
      std::this_thread::sleep_for(200ms);
    } while (std::chrono::steady_clock::now() < until);
    return shot;
  }
  XServer x_;
};

TEST_F(WholeProgram, OpensItsWindowAndExitsQuietlyWhenClosed) {
  Program program(display());
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();

  std::string props = on(display(), "xprop -id " + std::to_string(*window) + " WM_NAME _NET_WM_NAME _NET_WM_STATE");
  EXPECT_NE(props.find("WM_NAME(STRING) = \"Rigpanel v1.0.0\""), std::string::npos) << props;
  EXPECT_NE(props.find("_NET_WM_NAME(UTF8_STRING) = \"Rigpanel v1.0.0\""), std::string::npos) << props;
  EXPECT_NE(props.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << props;

  // A first start in an empty directory writes the template.
  EXPECT_EQ(read_file(program.dir() / "config.toml"), rigpanel::settings::DEFAULT_CONFIG);

  ASSERT_TRUE(send_wm_delete(display(), *window));
  EXPECT_EQ(program.wait_exit(20s), 0);
  EXPECT_EQ(program.out(), "");
  EXPECT_EQ(program.err(), "");
  EXPECT_TRUE(fs::exists(program.dir() / "log.db"));      // the logbook was opened
  EXPECT_FALSE(fs::exists(program.dir() / "imgui.ini"));  // and no window state was saved
}

TEST_F(WholeProgram, PaintsTheSidePanelsAndTheCentralArea) {
  Program program(display());
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();
  // Under Xvfb without a window manager the window keeps 1704 x 1000, the design canvas at scale 1.
  // The central area's 8-point side margins hold nothing but its fill; the side panels show theirs
  // between and around their groups.
  fs::path shot = screenshot_when(program, *window, [](const fs::path& p) { return pixel(p, 422, 900) == CENTRAL_FILL; });
  EXPECT_EQ(pixel(shot, 422, 900), CENTRAL_FILL);
  EXPECT_EQ(pixel(shot, 1704 - 422, 900), CENTRAL_FILL);
  EXPECT_GT(colour_share(shot, 0, 0, 417, 1000, SIDE_FILL), 0.01);         // left panel
  EXPECT_GT(colour_share(shot, 1704 - 417, 0, 417, 1000, SIDE_FILL), 0.01);  // right panel
  EXPECT_EQ(colour_share(shot, 430, 0, 1704 - 860, 1000, SIDE_FILL), 0.0);   // never in the central area

  EXPECT_EQ(kill(program.pid(), SIGTERM), 0);  // SDL turns it into a quit, as a close
  EXPECT_EQ(program.wait_exit(20s), 0);
  EXPECT_EQ(program.err(), "");
}

TEST_F(WholeProgram, ZoomsToFitTheDesignCanvasWhenResized) {
  Program program(display());
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();
  on(display(), "xdotool windowsize " + std::to_string(*window) + " 1920 1080");
  // The resize draws a frame that asks for the new scale; the next frame uses it.
  // 1080 / 1000 limits: 1.08 pixels per point, so the 418-point side panels are 451 pixels wide and
  // the central margins lie at 451-460 and 1460-1469; at scale 1 they would be at 418-426 and 1494-1502.
  auto zoomed = [](const fs::path& p) {
    return pixel(p, 456, 900) == CENTRAL_FILL && pixel(p, 1464, 900) == CENTRAL_FILL &&
           pixel(p, 1498, 900) != CENTRAL_FILL;
  };
  fs::path shot = screenshot_when(program, *window, zoomed);
  EXPECT_EQ(pixel(shot, 456, 900), CENTRAL_FILL);
  EXPECT_EQ(pixel(shot, 1464, 900), CENTRAL_FILL);
  EXPECT_NE(pixel(shot, 440, 900), CENTRAL_FILL);
  EXPECT_NE(pixel(shot, 1498, 900), CENTRAL_FILL);

  EXPECT_EQ(kill(program.pid(), SIGTERM), 0);
  EXPECT_EQ(program.wait_exit(20s), 0);
  EXPECT_EQ(program.err(), "");
}

TEST_F(WholeProgram, RunsWithoutTheWaterfallOnADriverBelowGl43) {
  // Mesa's softpipe offers OpenGL 3.3 only: no compute shaders, so no render state.
  Program program(display(), {"GALLIUM_DRIVER=softpipe"});
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();
  fs::path shot = screenshot_when(program, *window, [](const fs::path& p) { return pixel(p, 422, 900) == CENTRAL_FILL; });
  EXPECT_EQ(pixel(shot, 422, 900), CENTRAL_FILL);
  EXPECT_GT(colour_share(shot, 0, 0, 417, 1000, SIDE_FILL), 0.01);
  ASSERT_TRUE(send_wm_delete(display(), *window));
  EXPECT_EQ(program.wait_exit(20s), 0);
  EXPECT_EQ(program.err(), "");
}

// The longest run of pixels of exactly "r,g,b" down the column x from y0, h pixels long: its length
// and its first row.
std::pair<int, int> longest_run_down(const fs::path& png, int x, int y0, int h, const std::string& colour) {
  // One line per pixel: "0,Y: (r,g,b)  #RRGGBB  srgb(r,g,b)".
  std::string out = capture("convert '" + png.string() + "' -crop 1x" + std::to_string(h) + "+" + std::to_string(x) +
                            "+" + std::to_string(y0) + " +repage -depth 8 txt:- 2>/dev/null");
  std::istringstream lines(out);
  std::string line;
  int run = 0, best = 0, best_start = -1;
  for (int y = y0 - 1; std::getline(lines, line); ++y) {  // the first line is a header
    const std::size_t open = line.find(": (");
    const std::size_t close = line.find(')', open);
    const bool match = open != std::string::npos && close != std::string::npos &&
                       line.substr(open + 3, close - open - 3) == colour;
    run = match ? run + 1 : 0;
    if (run > best) {
      best = run;
      best_start = y - run + 1;
    }
  }
  return {best, best_start};
}

TEST_F(WholeProgram, ShowsTheAudioWaterfallOnADriverBelowGl43) {
  // The audio waterfall is a plain texture, so GL 3.3 shows it: black until the first scope frame,
  // where the box behind it has the panel's (15,15,18). The image is 151 points high and spans the
  // left panel's groups less their 10-point margins.
  Program program(display(), {"GALLIUM_DRIVER=softpipe"});
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();
  auto image = [](const fs::path& p) { return longest_run_down(p, 200, 0, 1000, "0,0,0"); };
  // A window not yet painted is black all over.
  fs::path shot = screenshot_when(program, *window, [&](const fs::path& p) {
    return pixel(p, 422, 900) == CENTRAL_FILL && image(p).first >= 150;
  });
  EXPECT_EQ(pixel(shot, 422, 900), CENTRAL_FILL);
  const auto [height, top] = image(shot);
  EXPECT_GE(height, 150);
  EXPECT_LE(height, 152);
  EXPECT_EQ(colour_share(shot, 12, top + 1, 394, height - 2, "0,0,0"), 1.0);
  ASSERT_TRUE(send_wm_delete(display(), *window));
  EXPECT_EQ(program.wait_exit(20s), 0);
  EXPECT_EQ(program.err(), "");
}

TEST(WholeProgramWithoutDisplay, SaysWhyAndExitsWithOne) {
  Program program(std::nullopt);
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.wait_exit(30s), 1);
  EXPECT_EQ(program.out(), "");
  std::string err = program.err();
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.rfind("Error: ", 0), 0u) << err;
  EXPECT_EQ(err.back(), '\n');
  // The settings were still read first.
  EXPECT_EQ(read_file(program.dir() / "config.toml"), rigpanel::settings::DEFAULT_CONFIG);
}

}  // namespace
