#pragma once
// The program's own log sink, installed once per test program, with the console lines it produces
// handed back to tests as (level, message) pairs.
#include <string>
#include <vector>

namespace rigpanel::cat::test {

struct LogRecord {
  std::string level;    // "ERROR", "WARN", "INFO", ...
  std::string message;  // the text after the level
  bool operator==(const LogRecord&) const = default;
};

// Installs the sink on first use; later calls return what was logged since the previous call.
std::vector<LogRecord> take_log();

// Only the messages of take_log(), for the common case.
std::vector<std::string> take_log_messages();

}  // namespace rigpanel::cat::test
