#pragma once
// Ending the process. The worker threads are never joined, so no static destructor may run under them.
#include <string>

namespace rigpanel {

// Writes "Error: <what>" and a newline to standard error.
void report_error(const std::string& what);

// Flushes what was written and ends the process with `status`, running no destructor.
[[noreturn]] void exit_now(int status);

}  // namespace rigpanel
