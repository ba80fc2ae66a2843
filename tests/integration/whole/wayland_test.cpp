// The built program on Wayland: Debian's weston, nested in an X server of the test's own so that a
// screenshot shows its output, or on its headless back end, which has no input seat. The program
// finds the compositor through WAYLAND_DISPLAY alone: it has no X display.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "support/whole/program.h"
#include "support/whole/weston.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace rigpanel::whole::test;

constexpr const char* NOT_STARTED = "weston did not start (scripts/setup installs Debian's weston): ";

Launch on_compositor(const Weston& weston) { return {.env = {"WAYLAND_DISPLAY=" + weston.socket()}, .config = {}}; }

// The output is 1920 pixels wide, the window's inner size 1704: only a maximized window shows its
// side panels at both edges of the output. The band starts below the shell's panel and the title bar.
bool fills_the_output(const fs::path& shot) {
  return colour_share(shot, 0, 200, 100, 800, SIDE_FILL) > 0.01 &&
         colour_share(shot, 1920 - 100, 200, 100, 800, SIDE_FILL) > 0.01;
}

class NestedWeston : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x_.display().empty()) << "Xvfb did not start";
    ASSERT_FALSE(weston_.socket().empty()) << NOT_STARTED << weston_.log();
  }
  // A screenshot of weston's output once the program's window fills it, or the last one taken.
  fs::path output_when_filled(const Program& program) {
    std::string id;
    for (auto until = std::chrono::steady_clock::now() + 60s; id.empty() && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(100ms)) {
      id = on(x_.display(), "xdotool search --onlyvisible --class '^Weston Compositor$' 2>/dev/null");
    }
    if (id.empty()) return {};
    return screenshot_when(x_.display(), program, std::stoul(id), fills_the_output);
  }
  XServer x_;
  Weston weston_{x_.display()};
};

TEST_F(NestedWeston, OpensItsWindowMaximizedAndExitsQuietly) {
  Program program(std::nullopt, on_compositor(weston_));
  ASSERT_TRUE(program.started());
  fs::path shot = output_when_filled(program);
  ASSERT_FALSE(shot.empty()) << "no weston output window";
  EXPECT_TRUE(fills_the_output(shot)) << program.err() << weston_.log();
  ASSERT_FALSE(program.wait_exit(0s)) << "exited early: " << program.err();

  EXPECT_EQ(kill(program.pid(), SIGTERM), 0);
  EXPECT_EQ(program.wait_exit(60s), 0);
  EXPECT_EQ(program.out(), "");
  EXPECT_EQ(program.err(), "");
}

TEST_F(NestedWeston, LostCompositorEndsWithAnError) {
  Program program(std::nullopt, on_compositor(weston_));
  ASSERT_TRUE(program.started());
  fs::path shot = output_when_filled(program);
  ASSERT_TRUE(!shot.empty() && fills_the_output(shot)) << program.err() << weston_.log();

  weston_.kill();
  EXPECT_EQ(program.wait_exit(60s), 1);
  const std::string err = program.err();
  EXPECT_EQ(err.rfind("Error: ", 0), 0u) << err;
}

TEST(HeadlessWeston, WithoutAnInputSeatSaysWhyAndExitsWithOne) {
  Weston weston("");
  ASSERT_FALSE(weston.socket().empty()) << NOT_STARTED << weston.log();
  Program program(std::nullopt, on_compositor(weston));
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.wait_exit(60s), 1);
  const std::string err = program.err();
  EXPECT_EQ(err.rfind("Error: ", 0), 0u) << err;
  EXPECT_NE(err.find("no input seat"), std::string::npos) << err;
}

}  // namespace
