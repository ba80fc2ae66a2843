/*
 * Tests spawn_detached. It must run its function on a new thread with arguments moved in,
 * move-only ones included. When the system refuses the thread, it must end the process with
 * SIGABRT and a "failed to spawn thread" message.
 */
#include "app/thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <future>
#include <memory>
#include <string>

namespace rigpanel {
namespace {

TEST(SpawnDetached, RunsTheFunctionWithItsMovedArguments) {
  std::promise<std::string> result;
  auto done = result.get_future();
  // promise and unique_ptr are move-only, so this call compiles only if the arguments are moved
  // through.
  auto owned = std::make_unique<std::string>("owned");
  spawn_detached(
      [](std::promise<std::string> out, std::unique_ptr<std::string> text, int n) {
        out.set_value(*text + " " + std::to_string(n));
      },
      std::move(result), std::move(owned), 7);
  EXPECT_EQ(done.get(), "owned 7");
}

// Leaves far less address space than a default thread stack needs, then asks for a thread.
void spawn_without_room() {
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  // The current size in bytes is the page count from statm times the page size. The limit adds 1
  // MiB, so 50000 pages of 4096 bytes give 204800000 + 1048576.
  const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
  const rlimit limit{now + (1u << 20), now + (1u << 20)};
  // Exit code 3 marks a setup failure, which the SIGABRT check then reports as a failed test.
  if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
  spawn_detached([] {});
  std::_Exit(0);
}

TEST(SpawnDetached, RefusedThreadAbortsWithTheReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(spawn_without_room(), ::testing::KilledBySignal(SIGABRT), "^failed to spawn thread: .+\n");
}

}  // namespace
}  // namespace rigpanel
