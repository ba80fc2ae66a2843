/*
 * Starts a private weston compositor for a whole-program test and ends it again. The constructor
 * makes a runtime folder inside the temporary folder and spawns weston with that folder as
 * XDG_RUNTIME_DIR. It then polls for the socket, and sets socket_ only if the socket file appears
 * before the process exits or 60 seconds pass. pid_ is shared by kill() and the destructor: a
 * positive value is a child still to reap, and -1 means there is nothing to end. log() joins
 * weston's own log file with its captured standard error.
 */
#include "support/whole/weston.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/whole/program.h"

namespace rigpanel::whole::test {

using namespace std::chrono_literals;

Weston::Weston(const std::string& x_display) {
  const fs::path run = dir_ / "run";
  fs::create_directories(run);
  // The runtime folder is made owner-only, as XDG_RUNTIME_DIR is expected to be.
  fs::permissions(run, fs::perms::owner_all);
  std::vector<std::string> own = {"XDG_RUNTIME_DIR=" + run.string()};
  if (!x_display.empty()) own.push_back("DISPLAY=" + x_display);
  std::vector<std::string> env = environment_with(own);
  // --idle-time=0: the desktop shell would blank its output after five idle minutes.
  std::vector<std::string> args = {"weston",
                                   x_display.empty() ? "--backend=headless-backend.so" : "--backend=x11-backend.so",
                                   "--socket=wayland-0", "--no-config", "--idle-time=0", "--width=1920",
                                   "--height=1080", "--use-pixman", "--log=" + (dir_ / "weston.log").string()};
  std::vector<char*> argv = spawn_list(args);
  std::vector<char*> envp = spawn_list(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input and output go to /dev/null. Standard error goes to a file in the temporary
  // folder so that log() can return it.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // A failed spawn leaves pid_ at -1, so the wait loop is skipped and socket() stays empty.
  if (posix_spawnp(&pid_, "weston", &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);

  // The socket appears once the compositor listens; a client is served once its start-up is done.
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (pid_ > 0 && std::chrono::steady_clock::now() < until) {
    if (fs::exists(run / "wayland-0")) {
      socket_ = (run / "wayland-0").string();
      break;
    }
    // A child that exits before making its socket is reaped here. Setting pid_ to -1 then keeps
    // kill() and the destructor from signalling a pid that may be reused.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(50ms);
  }
}

std::string Weston::log() const { return read_file(dir_ / "weston.log") + read_file(dir_ / "stderr"); }

void Weston::kill() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

Weston::~Weston() {
  // The destructor asks with SIGTERM and blocks until weston has exited.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace rigpanel::whole::test
