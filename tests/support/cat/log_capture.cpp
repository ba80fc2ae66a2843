/*
 * Routes the application's logger into an in-process channel the first time it is needed, then
 * turns each console line drained from it into a level and message pair. take_log empties whatever
 * the channel holds at that moment under its own mutex, and take_log_messages drops the levels.
 */
#include "support/cat/log_capture.h"

#include <mutex>

#include "app/channel.h"
#include "app/logging.h"

namespace rigpanel::cat::test {
namespace {

Receiver<std::string>& console() {
  // Never destroyed: detached CAT threads may still log while the test program exits.
  static auto* rx = [] {
    // The channel holds up to 65536 lines, and the logger only gets its sending end here, so
    // nothing is captured before the first call.
    auto [tx, receiver] = make_channel<std::string>(1 << 16);
    install_app_logger(std::move(tx), spdlog::level::trace);
    return new Receiver<std::string>(std::move(receiver));
  }();
  return *rx;
}

// "[HH:MM:SS.mmm] [LEVEL] message"
LogRecord split_line(const std::string& line) {
  const auto level_start = line.find("] [");
  const auto level_end = level_start == std::string::npos ? std::string::npos : line.find("] ", level_start + 3);
  // Example: "[12:00:00.000] [WARN] x" finds "] [" at 13 and "] " at 20, giving level "WARN" and
  // message "x"; a line missing either marker keeps an empty level and the whole line as its
  // message.
  if (level_end == std::string::npos) return {"", line};
  return {line.substr(level_start + 3, level_end - level_start - 3), line.substr(level_end + 2)};
}

}  // namespace

std::vector<LogRecord> take_log() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::vector<LogRecord> records;
  while (auto line = console().try_recv()) records.push_back(split_line(*line));
  return records;
}

std::vector<std::string> take_log_messages() {
  std::vector<std::string> messages;
  for (auto& record : take_log()) messages.push_back(std::move(record.message));
  return messages;
}

}  // namespace rigpanel::cat::test
