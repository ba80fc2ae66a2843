#pragma once
// Starting the program's worker threads.
#include <exception>
#include <thread>
#include <utility>

namespace rigpanel {

namespace detail {
// Writes "failed to spawn thread: <reason>" to standard error and aborts.
[[noreturn]] void abort_spawn_failed(const char* reason) noexcept;
}  // namespace detail

// Runs f(args...) on a new thread, unnamed and with the default stack, detached at once. A thread the
// system refuses is fatal: the process ends abnormally with the system's reason on standard error.
template <typename F, typename... Args>
void spawn_detached(F&& f, Args&&... args) {
  try {
    std::thread(std::forward<F>(f), std::forward<Args>(args)...).detach();
  } catch (const std::exception& error) {
    // std::system_error when the system refuses the thread, std::bad_alloc when its state cannot be made.
    detail::abort_spawn_failed(error.what());
  }
}

}  // namespace rigpanel
