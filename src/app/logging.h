#pragma once
// The program's logging: spdlog loggers, one per target, whose only sink is AppLogger. AppLogger turns
// each record into one console line and offers it to the console channel without waiting, so logging
// never does I/O and never blocks; a line that finds the channel full or closed is lost.
//
// The loggers and the sink are never destroyed: detached worker threads keep logging while the process
// exits, and no destructor may pull a logger out from under them.
#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/channel.h"

namespace rigpanel {

// The maximum level for a console_level setting: upper-cased and compared whole, so " WARN" and
// "WARNING" mean INFO like any other unknown text.
spdlog::level::level_enum level_from_console_level(std::string_view console_level);

// "[HH:MM:SS.mmm] [LEVEL] message" in the local time zone of the environment; milliseconds are cut,
// never rounded up, and the level name is one of ERROR, WARN, INFO, DEBUG, TRACE.
std::string format_console_line(std::chrono::system_clock::time_point time, spdlog::level::level_enum level,
                                std::string_view message);

// Makes AppLogger the sink of every logger, the default spdlog logger included, and sets their level.
// Call it once, before any other thread is started; later calls change nothing.
void install_app_logger(Sender<std::string> console_tx, spdlog::level::level_enum max_level);

// The logger for a target such as "rigpanel::cat::manager", created on first use and never destroyed.
// Safe from any thread. Records logged before install_app_logger are dropped.
std::shared_ptr<spdlog::logger> logger(std::string_view target);

// The sink: formats each record as a console line and try_sends it. It keeps the sink level at trace
// so that only the loggers' level filters.
class AppLogger final : public spdlog::sinks::sink {
 public:
  explicit AppLogger(Sender<std::string> console_tx) : console_tx_(std::move(console_tx)) {}

  void log(const spdlog::details::log_msg& msg) override;
  void flush() override {}
  // The console line has one fixed form.
  void set_pattern(const std::string&) override {}
  void set_formatter(std::unique_ptr<spdlog::formatter>) override {}

 private:
  Sender<std::string> console_tx_;
};

}  // namespace rigpanel
