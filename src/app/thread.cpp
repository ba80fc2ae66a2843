/*
 * Prints why a thread could not start, then aborts the process.
 */
#include "app/thread.h"

#include <cstdio>
#include <cstdlib>

namespace rigpanel::detail {

void abort_spawn_failed(const char* reason) noexcept {
  std::fprintf(stderr, "failed to spawn thread: %s\n", reason);
  std::abort();
}

}  // namespace rigpanel::detail
