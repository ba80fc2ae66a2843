/*
 * Prints error lines to standard error and ends the process without running any destructor.
 */
#include "app/exit.h"

#include <cstdio>
#include <cstdlib>

namespace rigpanel {

void report_error(const std::string& what) { std::fprintf(stderr, "Error: %s\n", what.c_str()); }

void exit_now(int status) {
  // Flushes every open output stream, because _Exit below does not flush them.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace rigpanel
