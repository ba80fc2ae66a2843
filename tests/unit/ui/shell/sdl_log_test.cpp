/*
 * Checks that after route_sdl_log, SDL's log calls reach the program's log sink at a matching
 * level instead of being written to standard error. standard_error_of points file descriptor 2 at
 * a temporary file while its body runs and returns what landed there, so the test can show that
 * the console got nothing directly.
 */
#include "ui/shell/sdl_log.h"

#include <SDL_log.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/cat/log_capture.h"
#include "support/temp_dir.h"

namespace rigpanel::ui {
namespace {

using cat::test::LogRecord;
using cat::test::take_log;

// Runs `body` with standard error going to a file, and gives what was written there.
template <typename Body>
std::string standard_error_of(Body body) {
  const rigpanel::test::TempDir dir("sdl_log");
  const std::filesystem::path file = dir / "stderr";
  // Flushing here keeps earlier buffered output out of the capture, and the flush after body
  // pushes its own output into the file before descriptor 2 is put back.
  std::fflush(stderr);
  // The original descriptor is kept in saved so that dup2 can restore standard error afterwards.
  const int saved = ::dup(2);
  const int capture = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(capture, 2);
  ::close(capture);
  body();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SdlLog, SdlMessagesBecomeConsoleLinesAtTheirLevel) {
  take_log();  // installs the sink at TRACE; nothing before this test matters
  route_sdl_log();
  const std::string written = standard_error_of([] {
    SDL_Log("plain %d", 1);
    SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_WARN, "careful");
    SDL_LogMessage(SDL_LOG_CATEGORY_VIDEO, SDL_LOG_PRIORITY_ERROR, "no display");
    // CRITICAL has no level of its own in the sink and is expected as ERROR.
    SDL_LogMessage(SDL_LOG_CATEGORY_VIDEO, SDL_LOG_PRIORITY_CRITICAL, "lost");
    SDL_LogMessage(SDL_LOG_CATEGORY_RENDER, SDL_LOG_PRIORITY_DEBUG, "detail");
  });
  EXPECT_EQ(written, "");
  EXPECT_EQ(take_log(), (std::vector<LogRecord>{
                            {"INFO", "plain 1"}, {"WARN", "careful"}, {"ERROR", "no display"}, {"ERROR", "lost"}, {"DEBUG", "detail"}}));
}

}  // namespace
}  // namespace rigpanel::ui
