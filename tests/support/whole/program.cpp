/*
 * Runs the built program and the X server it draws on as child processes, and inspects them
 * through external tools. XServer starts Xvfb, reads the display number it reports through a pipe
 * and keeps one client connection open until stop. Program spawns the binary in its own temp
 * directory, with an environment built by environment_with and spawn_list. Window lookups, clicks
 * and screenshots shell out to xdotool and ImageMagick through capture, while the close message
 * and connection checks call libX11 directly, loaded once by x11().
 */
#include "support/whole/program.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace rigpanel::whole::test {

using namespace std::chrono_literals;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string capture(const std::string& command, const std::string& env) {
  std::string out;
  // env goes in front as shell assignments; timeout sends TERM after 20 s, and KILL 2 s later if
  // the tool still runs.
  const std::string line = env + " timeout -k 2 20 " + command;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

namespace {

// libX11 is opened at run time so the test needs no link of its own; none of its calls is missing
// when `ok`.
struct X11Calls {
  Display* (*open)(const char*) = nullptr;
  int (*close)(Display*) = nullptr;
  Atom (*atom)(Display*, const char*, Bool) = nullptr;
  Status (*send)(Display*, Window, Bool, long, XEvent*) = nullptr;
  int (*flush)(Display*) = nullptr;
  bool ok = false;
};

const X11Calls& x11() {
  // Loaded once per process on first use; the library is never closed, and when it or any symbol
  // is missing, ok stays false.
  static const X11Calls calls = [] {
    X11Calls c;
    void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return c;
    c.open = reinterpret_cast<decltype(c.open)>(dlsym(lib, "XOpenDisplay"));
    c.close = reinterpret_cast<decltype(c.close)>(dlsym(lib, "XCloseDisplay"));
    c.atom = reinterpret_cast<decltype(c.atom)>(dlsym(lib, "XInternAtom"));
    c.send = reinterpret_cast<decltype(c.send)>(dlsym(lib, "XSendEvent"));
    c.flush = reinterpret_cast<decltype(c.flush)>(dlsym(lib, "XFlush"));
    c.ok = c.open && c.close && c.atom && c.send && c.flush;
    return c;
  }();
  return calls;
}

}  // namespace

bool accepts_clients(const std::string& name) {
  const X11Calls& x = x11();
  if (!x.ok) return false;
  Display* display = x.open(name.c_str());
  if (!display) return false;
  x.close(display);
  return true;
}

XServer::XServer() {
  // On a loaded machine a server that named its display has been seen to refuse the program's first
  // connection; such a server is replaced, a few times at most. The first connection that works is
  // held until the server stops, so it never counts its last client gone.
  const X11Calls& x = x11();
  // Each attempt starts a server; a display_ left empty by a failed start or by a stop leads to
  // the next attempt.
  for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) {
    start();
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!display_.empty()) {
      // Polled every 100 ms for 30 s at most; a server that accepts no connection in that time is
      // stopped, which empties display_.
      if (x.ok) held_ = x.open(display_.c_str());
      if (held_) break;
      if (std::chrono::steady_clock::now() >= until) {
        stop();
        break;
      }
      std::this_thread::sleep_for(100ms);
    }
  }
}

void XServer::start() {
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child keeps only the write end, which -displayfd names by its number.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string fd = std::to_string(fds[1]);
  // -noreset: by default the server resets when its last client leaves and refuses whoever connects
  // meanwhile, such as the program right after the harness's own check or a window search.
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24",
                                   "-noreset", "-nolisten", "tcp"};
  std::vector<char*> argv = spawn_list(args);
  // posix_spawnp searches PATH for Xvfb; on failure pid_ is -1 and the read loop below never runs.
  if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end is closed so that read sees end of file if Xvfb exits
  // without writing.
  close(fds[1]);
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  // One digit at a time, each waited for 10 s at most; a newline, end of file or a silent pipe
  // ends the number.
  while (pid_ > 0 && poll(&ready, 1, 10000) == 1) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

void XServer::stop() {
  // The held connection is closed before SIGTERM, and the server is reaped so no zombie remains.
  if (held_) x11().close(held_);
  held_ = nullptr;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  display_.clear();
}

XServer::~XServer() { stop(); }

std::string on(const std::string& display, const std::string& command) {
  return capture(command, "DISPLAY=" + display);
}

std::vector<char*> spawn_list(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (std::string& text : texts) list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

std::vector<std::string> environment_with(const std::vector<std::string>& entries) {
  std::vector<std::string> dropped = {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR="};
  // Each entry's name, up to and including '=', joins the dropped prefixes, so "LANG=C" hides any
  // inherited LANG; an entry without '=' yields an empty prefix, which matches every inherited
  // entry.
  for (const std::string& entry : entries) dropped.push_back(entry.substr(0, entry.find('=') + 1));
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (std::any_of(dropped.begin(), dropped.end(), [&](const std::string& name) { return entry.rfind(name, 0) == 0; })) {
      continue;
    }
    env.push_back(entry);
  }
  env.insert(env.end(), entries.begin(), entries.end());
  return env;
}

Program::Program(std::optional<std::string> display, const Launch& launch) : display_(display.value_or("")) {
  fs::create_directories(dir_ / "run");
  fs::permissions(dir_ / "run", fs::perms::owner_all);
  // Written before the spawn, so the program finds it in its working directory at start.
  if (launch.config) std::ofstream(dir_ / "config.toml", std::ios::binary) << *launch.config;
  std::vector<std::string> own;
  // Without a display, DISPLAY is still dropped from the inherited environment, so the program
  // starts with none.
  if (display) own.push_back("DISPLAY=" + *display);
  own.insert(own.end(), launch.env.begin(), launch.env.end());
  // Every login session has one; without it libwayland complains on stderr before SDL gives up.
  own.push_back("XDG_RUNTIME_DIR=" + (dir_ / "run").string());
  std::vector<std::string> env = environment_with(own);
  std::vector<char*> envp = spawn_list(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // addchdir_np is a glibc extension; the child starts in the temp directory, where the output
  // files and config.toml lie.
  posix_spawn_file_actions_addchdir_np(&actions, dir_.path().c_str());
  std::string binary = std::string(RIGPANEL_BINARY_DIR) + "/src/rigpanel";
  char* argv[] = {binary.data(), nullptr};
  // posix_spawn takes the exact path with no PATH search; on failure pid_ is -1 and started() is
  // false.
  if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

Program::~Program() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> Program::wait_exit(std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  // Looked at once even with no time to wait.
  while (!status_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The exit code, or 128 plus the signal number as shells report it: a child killed by
      // SIGKILL (9) gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(20ms);
  }
  return status_;
}

// --all: xdotool's default is any one condition, which would find another test's window.
std::optional<unsigned long> Program::find_window(const std::string& title) {
  // Retries every 100 ms for 90 s, giving up early once the program has exited.
  auto until = std::chrono::steady_clock::now() + 90s;
  while (std::chrono::steady_clock::now() < until) {
    // The title goes between ^ and $ inside single quotes, so it must match the whole window name
    // as a regular expression.
    std::string ids = on(display_, "xdotool search --all --onlyvisible --pid " + std::to_string(pid_) + " --name '^" +
                                       title + "$' 2>/dev/null");
    if (!ids.empty()) return std::stoul(ids);
    if (wait_exit(0s)) return std::nullopt;
    std::this_thread::sleep_for(100ms);
  }
  return std::nullopt;
}

bool send_wm_delete(const std::string& display_name, unsigned long window) {
  const X11Calls& x = x11();
  if (!x.ok) return false;
  Display* display = x.open(display_name.c_str());
  if (!display) return false;
  XEvent event{};
  // A WM_PROTOCOLS client message of format 32 with WM_DELETE_WINDOW and a timestamp in its data,
  // the form the ICCCM sets for a window manager's close.
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = x.atom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(x.atom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask with propagate off sends the event to the client that created the window.
  bool sent = x.send(display, window, False, NoEventMask, &event) != 0;
  x.flush(display);
  x.close(display);
  return sent;
}

// xdotool moves the pointer relative to the window, then presses and releases button 1.
void click(const std::string& display, unsigned long window, int x, int y) {
  on(display, "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                  std::to_string(y) + " click 1");
}

std::string pixel(const fs::path& png, int x, int y) {
  // ImageMagick's fx expression scales each channel of p{x,y} from 0..1 to 0..255 and prints the
  // three values as "r,g,b".
  const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
  return capture("convert '" + png.string() + "' -format '%[fx:int(255*" + at + ".r)],%[fx:int(255*" + at +
                 ".g)],%[fx:int(255*" + at + ".b)]' info: 2>/dev/null");
}

std::map<std::string, long> colour_counts(const fs::path& png, int x, int y, int w, int h) {
  // One line per colour: "   count: (r,g,b) #RRGGBB name", the triple perhaps padded with blanks.
  std::istringstream lines(capture("convert '" + png.string() + "' -crop " + std::to_string(w) + "x" +
                                   std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y) +
                                   " +repage -alpha off -format %c histogram:info:- 2>/dev/null"));
  std::map<std::string, long> counts;
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(':');
    const std::size_t open = line.find('(', colon);
    const std::size_t close = line.find(')', open);
    if (colon == std::string::npos || open == std::string::npos || close == std::string::npos) continue;
    // From "   1200: ( 20, 20, 22) ...", the count is 1200 and the text between the brackets is "
    // 20, 20, 22".
    std::istringstream triple(line.substr(open + 1, close - open - 1));
    std::string r, g, b;
    if (!std::getline(triple, r, ',') || !std::getline(triple, g, ',') || !std::getline(triple, b, ',')) continue;
    // stoi drops the blank padding, so the keys match the form of SIDE_FILL.
    const std::string colour = std::to_string(std::stoi(r)) + "," + std::to_string(std::stoi(g)) + "," +
                               std::to_string(std::stoi(b));
    counts[colour] += std::stol(line.substr(0, colon));
  }
  return counts;
}

double colour_share(const fs::path& png, int x, int y, int w, int h, const std::string& colour) {
  const std::map<std::string, long> counts = colour_counts(png, x, y, w, h);
  long all = 0;
  for (const auto& [c, n] : counts) all += n;
  const auto it = counts.find(colour);
  // An empty or unreadable crop gives 0 rather than a division by zero.
  return all == 0 || it == counts.end() ? 0.0 : static_cast<double>(it->second) / static_cast<double>(all);
}

fs::path screenshot(const std::string& display, const Program& program, unsigned long window) {
  fs::path shot = program.dir() / "shot.png";
  on(display, "import -window " + std::to_string(window) + " '" + shot.string() + "' 2>/dev/null");
  return shot;
}

fs::path screenshot_when(const std::string& display, const Program& program, unsigned long window,
                         const std::function<bool(const fs::path&)>& ready, std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  fs::path shot;
  // The do-while takes at least one shot even when limit is zero, and every failed check waits 200
  // ms before the next.
  do {
    shot = screenshot(display, program, window);
    if (ready(shot)) break;
    std::this_thread::sleep_for(200ms);
  } while (std::chrono::steady_clock::now() < until);
  return shot;
}

}  // namespace rigpanel::whole::test
