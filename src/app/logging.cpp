#include "app/logging.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace rigpanel {
namespace {

// What the loggers share. Heap-held and never freed, so no exit-time destructor runs under a thread
// that is still logging.
struct LoggingState {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
  std::shared_ptr<AppLogger> sink;  // empty until install_app_logger
  spdlog::level::level_enum level = spdlog::level::off;
};

constexpr std::string_view ROOT_TARGET = "rigpanel";

std::shared_ptr<spdlog::logger> make_logger(const LoggingState& state, std::string_view target) {
  auto made = std::make_shared<spdlog::logger>(std::string(target));
  if (state.sink) made->sinks().push_back(state.sink);
  made->set_level(state.level);
  // spdlog's own handler writes to standard error; a logging call must stay silent whatever happens.
  made->set_error_handler([](const std::string&) {});
  return made;
}

LoggingState& logging_state() {
  static LoggingState* const state = [] {
    auto* created = new LoggingState();
    // spdlog's default logger writes to standard output: records that come through the spdlog::info
    // family go to the console channel like every other record.
    auto root = make_logger(*created, ROOT_TARGET);
    created->loggers.emplace(ROOT_TARGET, root);
    spdlog::set_default_logger(std::move(root));
    return created;
  }();
  return *state;
}

std::string_view level_name(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace: return "TRACE";
    case spdlog::level::debug: return "DEBUG";
    case spdlog::level::info: return "INFO";
    case spdlog::level::warn: return "WARN";
    case spdlog::level::err:
    case spdlog::level::critical: return "ERROR";
    default: return "OFF";
  }
}

}  // namespace

spdlog::level::level_enum level_from_console_level(std::string_view console_level) {
  // Only ASCII letters upper-case to the letters of these four names (ı gives I, ſ and ß give S, the
  // ligatures give F, I, L, S, T), so ASCII upper-casing decides exactly as full Unicode case mapping.
  std::string upper(console_level);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == "ERROR") return spdlog::level::err;
  if (upper == "WARN") return spdlog::level::warn;
  if (upper == "DEBUG") return spdlog::level::debug;
  if (upper == "TRACE") return spdlog::level::trace;
  return spdlog::level::info;
}

std::string format_console_line(std::chrono::system_clock::time_point time, spdlog::level::level_enum level,
                                std::string_view message) {
  using namespace std::chrono;
  // floor, not duration_cast: both the second and the millisecond are cut, also before 1970.
  const auto second = floor<seconds>(time);
  const auto millis = floor<milliseconds>(time - second).count();
  const std::time_t seconds_since_epoch = system_clock::to_time_t(second);
  std::tm local{};
  if (localtime_r(&seconds_since_epoch, &local) == nullptr) local = std::tm{};
  return fmt::format("[{:02}:{:02}:{:02}.{:03}] [{}] {}", local.tm_hour, local.tm_min, local.tm_sec, millis,
                     level_name(level), message);
}

void install_app_logger(Sender<std::string> console_tx, spdlog::level::level_enum max_level) {
  // Load the time zone now, while this is the only thread, rather than on some worker's first record.
  tzset();
  LoggingState& state = logging_state();
  std::lock_guard lock(state.mutex);
  if (state.sink) return;
  state.sink = std::make_shared<AppLogger>(std::move(console_tx));
  state.level = max_level;
  for (auto& [target, existing] : state.loggers) {
    existing->sinks().push_back(state.sink);
    existing->set_level(max_level);
  }
}

std::shared_ptr<spdlog::logger> logger(std::string_view target) {
  LoggingState& state = logging_state();
  std::lock_guard lock(state.mutex);
  auto found = state.loggers.find(target);
  if (found == state.loggers.end()) {
    found = state.loggers.emplace(std::string(target), make_logger(state, target)).first;
  }
  return found->second;
}

void AppLogger::log(const spdlog::details::log_msg& msg) {
  // spdlog passes a record logged at level "off" whatever the logger's level; the console has no such level.
  if (msg.level == spdlog::level::off) return;
  // A full or closed channel loses the line: the logging thread never waits.
  console_tx_.try_send(format_console_line(msg.time, msg.level, {msg.payload.data(), msg.payload.size()}));
}

}  // namespace rigpanel
