/*
 * Tests console logging. format_console_line builds a local-time stamp and a level name,
 * level_from_console_level parses level names, and the AppLogger sink pushes each formatted line
 * into a bounded channel without blocking. Times are built in UTC with utc() and shown in
 * Europe/Berlin, so expected clocks run one hour ahead in winter and two in summer. The
 * installed-logger tests run in death-test child processes because install_app_logger changes
 * process-wide state. Each child reports failure through fail() with exit code 1, and success with
 * exit code 0.
 */
#include "app/logging.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rigpanel {
namespace {

using namespace std::chrono;
using Level = spdlog::level::level_enum;

void use_berlin_time() {
  setenv("TZ", "Europe/Berlin", 1);
  // tzset makes the C library reread TZ now, so the following conversions use Berlin rules.
  tzset();
}

system_clock::time_point utc(year_month_day day, nanoseconds time_of_day) {
  // Builds a UTC instant from a calendar day plus a time of day. For example, 2024-01-15 with
  // 8h5m3s7ms is 08:05:03.007 UTC, which prints as 09:05:03.007 in Berlin winter time.
  return system_clock::time_point(duration_cast<system_clock::duration>(sys_days(day).time_since_epoch() + time_of_day));
}

std::vector<std::string> drain(Receiver<std::string>& rx) {
  // Takes every line already queued, in order, and never waits for more.
  std::vector<std::string> lines;
  while (auto line = rx.try_recv()) lines.push_back(std::move(*line));
  return lines;
}

TEST(ConsoleLine, LocalTimeLevelAndMessage) {
  use_berlin_time();
  struct Case {
    system_clock::time_point time;
    Level level;
    std::string message;
    std::string line;
  };
  const auto jan15 = 2024y / January / 15;
  const std::vector<Case> cases = {
      {utc(jan15, 8h + 5min + 3s + 7ms), Level::info, "hello", "[09:05:03.007] [INFO] hello"},
      {utc(2024y / July / 1, 10h + 500ms), Level::warn, "summer", "[12:00:00.500] [WARN] summer"},
      // Cut, never rounded: .9996 would otherwise carry into the next day.
      {utc(jan15, 22h + 59min + 59s + 999600us), Level::err, "late", "[23:59:59.999] [ERROR] late"},
      {utc(jan15, 23h + 400us), Level::debug, "early", "[00:00:00.000] [DEBUG] early"},
      {utc(jan15, 23h + 1ms), Level::trace, "t", "[00:00:00.001] [TRACE] t"},
      // The zone's own rules, not a fixed offset: the last CET millisecond and the first CEST one.
      {utc(2024y / March / 31, 59min + 59s + 999ms), Level::info, "x", "[01:59:59.999] [INFO] x"},
      {utc(2024y / March / 31, 1h), Level::info, "x", "[03:00:00.000] [INFO] x"},
      // Before 1970 the fraction still counts forward from the whole second.
      {utc(1969y / December / 31, 22h + 59min + 59s + 999600us), Level::info, "x", "[23:59:59.999] [INFO] x"},
      {utc(jan15, 8h), Level::critical, "fatal", "[09:00:00.000] [ERROR] fatal"},
      {utc(jan15, 8h), Level::info, "", "[09:00:00.000] [INFO] "},
      {utc(jan15, 8h), Level::warn, "RI RESPONSE: {} %s %n", "[09:00:00.000] [WARN] RI RESPONSE: {} %s %n"},
  };
  // Of the cases, critical prints as ERROR, and an empty message keeps the space after the level.
  // Braces and percent signs in a message come out as written, so the message is never used as a
  // format string.
  for (const auto& c : cases) {
    EXPECT_EQ(format_console_line(c.time, c.level, c.message), c.line);
  }
}

TEST(ConsoleLevel, UpperCasedAndComparedWhole) {
  // Only an exact level name in any letter case maps to its level. OFF, critical, WARNING, padded
  // names and a name carrying a trailing NUL all fall back to info.
  const std::vector<std::pair<std::string, Level>> cases = {
      {"ERROR", Level::err}, {"warn", Level::warn},   {"WARN", Level::warn},     {"Debug", Level::debug},
      {"Trace", Level::trace}, {"INFO", Level::info}, {"Info", Level::info},     {"OFF", Level::info},
      {"", Level::info},     {" WARN", Level::info},  {"WARN ", Level::info},    {"WARNING", Level::info},
      {"critical", Level::info}, {std::string("WARN\0", 5), Level::info},
  };
  for (const auto& [text, level] : cases) {
    EXPECT_EQ(level_from_console_level(text), level) << '"' << text << '"';
  }
}

TEST(AppLogger, LineCarriesTheRecordTimeButNotItsTarget) {
  use_berlin_time();
  auto [tx, rx] = make_channel<std::string>(4);
  AppLogger sink(tx);
  const auto time = utc(2024y / January / 15, 8h + 5min + 3s + 7ms);
  // The logger name given to log_msg must not appear in the line: only the time, the level and the
  // text.
  sink.log(spdlog::details::log_msg(time, spdlog::source_loc{"file.cpp", 12, "f"}, "rigpanel::cat::manager",
                                    Level::warn, "DEBUG SEND: FA007000000;"));
  EXPECT_EQ(drain(rx), std::vector<std::string>{"[09:05:03.007] [WARN] DEBUG SEND: FA007000000;"});
}

TEST(AppLogger, FullChannelKeepsTheFirstLinesAndDropsTheRest) {
  // 600 records meet room for 500. The first 500 are kept in order and the last 100 are dropped
  // rather than waited for.
  auto [tx, rx] = make_channel<std::string>(500);
  spdlog::logger log("rigpanel::test", std::make_shared<AppLogger>(tx));
  log.set_level(Level::trace);
  for (int i = 0; i < 600; ++i) log.info("record {}", i);
  const auto lines = drain(rx);
  ASSERT_EQ(lines.size(), 500u);
  for (int i = 0; i < 500; ++i) {
    ASSERT_TRUE(lines[i].ends_with(" [INFO] record " + std::to_string(i))) << lines[i];
  }
  log.info("after the drain");
  EXPECT_EQ(drain(rx).size(), 1u) << "a drained channel takes lines again";
}

TEST(AppLogger, ClosedChannelLosesLinesWithoutWaiting) {
  auto [tx, rx] = make_channel<std::string>(1);
  spdlog::logger log("rigpanel::test", std::make_shared<AppLogger>(tx));
  // With the receiver gone, each log call must return at once; the test passes simply by not
  // hanging.
  rx.disconnect();
  for (int i = 0; i < 10; ++i) log.error("nobody listens {}", i);
  SUCCEED() << "returned at once";
}

TEST(AppLogger, EachThreadsLinesStayInOrder) {
  constexpr int THREADS = 8;
  constexpr int RECORDS = 500;
  // The channel holds all records together, so a missing line means a lost one, not a full
  // channel.
  auto [tx, rx] = make_channel<std::string>(THREADS * RECORDS);
  spdlog::logger log("rigpanel::test", std::make_shared<AppLogger>(tx));
  log.set_level(Level::trace);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&log, t] {
      for (int i = 0; i < RECORDS; ++i) log.debug("{} {}", t, i);
    });
  }
  for (auto& thread : threads) thread.join();
  // next[t] is the index expected next from thread t. Lines from different threads may interleave,
  // but each thread's own indexes must run 0, 1, 2 in order. For example, the body "3 17" gives
  // t=3 and i=17.
  std::vector<int> next(THREADS, 0);
  const auto lines = drain(rx);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(THREADS * RECORDS));
  for (const auto& line : lines) {
    // The 10 is the length of "] [DEBUG] ".
    const auto body = line.substr(line.find("] [DEBUG] ") + 10);
    const int t = std::stoi(body);
    const int i = std::stoi(body.substr(body.find(' ') + 1));
    ASSERT_EQ(i, next[t]) << line;
    ++next[t];
  }
}

// The installed loggers are process-wide and installed once, so each case runs in a child process.
class InstalledLogging : public ::testing::Test {
 protected:
  // The threadsafe style re-executes the test binary for the child, so each child starts with no
  // loggers installed.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  // _Exit skips atexit handlers and static destructors, so the exit code is exactly the one asked
  // for.
  std::_Exit(1);
}

void expect_lines(Receiver<std::string>& rx, const std::vector<std::string>& endings) {
  const auto lines = drain(rx);
  // The line count must match first; then each line must end with its expected text, position by
  // position.
  if (lines.size() != endings.size()) fail("got " + std::to_string(lines.size()) + " lines");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].ends_with(endings[i])) fail("line " + lines[i] + " should end with " + endings[i]);
  }
}

void route_every_logger_to_the_console() {
  // Whatever reaches standard output is caught in a file that must stay empty.
  std::fflush(stdout);
  // Standard output is swapped for a temporary file, whose size must still be 0 at the end.
  std::FILE* out = std::tmpfile();
  if (out == nullptr || dup2(fileno(out), STDOUT_FILENO) < 0) fail("no stdout capture");
  // A logger fetched before the install must reach the channel afterwards, and asking for the same
  // target must return the same logger object.
  auto early = logger("rigpanel::cat::manager");
  early->info("before the sink");

  auto [tx, rx] = make_channel<std::string>(500);
  // The level is info, so the debug record below is dropped.
  install_app_logger(tx, level_from_console_level("info"));
  early->info("DEBUG SEND: {}", "FA007000000;");
  early->debug("below the level");
  logger("rigpanel::cat::reader")->warn("late logger");
  spdlog::info("through the default logger");
  spdlog::critical("critical");
  if (logger("rigpanel::cat::manager") != early) fail("a target must keep its logger");

  auto [other_tx, other_rx] = make_channel<std::string>(500);
  // A second install is ignored: other_tx gets nothing, and the level stays info. So debug is
  // still dropped, and error still goes to the first channel.
  install_app_logger(other_tx, Level::trace);
  early->debug("still below the level");
  early->error("still the first channel");

  expect_lines(rx, {"] [INFO] DEBUG SEND: FA007000000;", "] [WARN] late logger", "] [INFO] through the default logger",
                    "] [ERROR] critical", "] [ERROR] still the first channel"});
  if (other_rx.try_recv()) fail("a second install must change nothing");
  std::fflush(stdout);
  // lseek to the end returns the file size, which is 0 only when nothing was written to standard
  // output.
  if (lseek(fileno(out), 0, SEEK_END) != 0) fail("something was written to standard output");
  std::_Exit(0);
}

TEST_F(InstalledLogging, EveryLoggerReachesTheConsoleAndNothingGoesToStdout) {
  EXPECT_EXIT(route_every_logger_to_the_console(), ::testing::ExitedWithCode(0), "");
}

void trace_level_passes_everything() {
  auto [tx, rx] = make_channel<std::string>(500);
  // "Trace" in mixed case parses to trace, so both trace and debug records pass.
  install_app_logger(tx, level_from_console_level("Trace"));
  auto log = logger("rigpanel::cat::waterfall_reader");
  log->trace("t");
  log->debug("d");
  expect_lines(rx, {"] [TRACE] t", "] [DEBUG] d"});
  std::_Exit(0);
}

TEST_F(InstalledLogging, TraceLevelPassesDebugAndTrace) {
  EXPECT_EXIT(trace_level_passes_everything(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rigpanel
