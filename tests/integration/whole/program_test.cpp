// The built program as an operator starts it: a real window on an X server of its own (Xvfb, one per
// test, so tests running side by side never cover each other's windows), closed the way a window
// manager closes it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "settings/settings.h"
#include "support/whole/program.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace rigpanel::whole::test;


class WholeProgram : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(x_.display().empty()) << "Xvfb did not start"; }
  const std::string& display() const { return x_.display(); }
  fs::path screenshot_when(const Program& program, unsigned long window,
                           const std::function<bool(const fs::path&)>& ready) {
    return rigpanel::whole::test::screenshot_when(display(), program, window, ready);
  }
  XServer x_;
};

TEST_F(WholeProgram, OpensItsWindowAndExitsQuietlyWhenClosed) {
  Program program(display());
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();

  std::string props = on(display(), "xprop -id " + std::to_string(*window) + " WM_NAME _NET_WM_NAME _NET_WM_STATE");
  EXPECT_NE(props.find("WM_NAME(STRING) = \"Rigpanel v1.0.0\""), std::string::npos) << props;
  EXPECT_NE(props.find("_NET_WM_NAME(UTF8_STRING) = \"Rigpanel v1.0.0\""), std::string::npos) << props;
  EXPECT_NE(props.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << props;

  // A first start in an empty directory writes the template.
  EXPECT_EQ(read_file(program.dir() / "config.toml"), rigpanel::settings::DEFAULT_CONFIG);

  ASSERT_TRUE(send_wm_delete(display(), *window));
  EXPECT_EQ(program.wait_exit(60s), 0);
  EXPECT_EQ(program.out(), "");
  EXPECT_EQ(program.err(), "");
  EXPECT_TRUE(fs::exists(program.dir() / "log.db"));      // the logbook was opened
  EXPECT_FALSE(fs::exists(program.dir() / "imgui.ini"));  // and no window state was saved
}

TEST_F(WholeProgram, PaintsTheSidePanelsAndTheCentralArea) {
  Program program(display());
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();
  // Under Xvfb without a window manager the window keeps 1704 x 1000, the design canvas at scale 1.
  // The central area's 8-point side margins hold nothing but its fill; the side panels show theirs
  // between and around their groups.
  fs::path shot = screenshot_when(program, *window, [](const fs::path& p) { return pixel(p, 422, 900) == CENTRAL_FILL; });
  EXPECT_EQ(pixel(shot, 422, 900), CENTRAL_FILL);
  EXPECT_EQ(pixel(shot, 1704 - 422, 900), CENTRAL_FILL);
  EXPECT_GT(colour_share(shot, 0, 0, 417, 1000, SIDE_FILL), 0.01);         // left panel
  EXPECT_GT(colour_share(shot, 1704 - 417, 0, 417, 1000, SIDE_FILL), 0.01);  // right panel
  EXPECT_EQ(colour_share(shot, 430, 0, 1704 - 860, 1000, SIDE_FILL), 0.0);   // never in the central area

  EXPECT_EQ(kill(program.pid(), SIGTERM), 0);  // SDL turns it into a quit, as a close
  EXPECT_EQ(program.wait_exit(60s), 0);
  EXPECT_EQ(program.err(), "");
}

TEST_F(WholeProgram, ZoomsToFitTheDesignCanvasWhenResized) {
  Program program(display());
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();
  on(display(), "xdotool windowsize " + std::to_string(*window) + " 1920 1080");
  // The resize draws a frame that asks for the new scale; the next frame uses it.
  // 1080 / 1000 limits: 1.08 pixels per point, so the 418-point side panels are 451 pixels wide and
  // the central margins lie at 451-460 and 1460-1469; at scale 1 they would be at 418-426 and 1494-1502.
  auto zoomed = [](const fs::path& p) {
    return pixel(p, 456, 900) == CENTRAL_FILL && pixel(p, 1464, 900) == CENTRAL_FILL &&
           pixel(p, 1498, 900) != CENTRAL_FILL;
  };
  fs::path shot = screenshot_when(program, *window, zoomed);
  EXPECT_EQ(pixel(shot, 456, 900), CENTRAL_FILL);
  EXPECT_EQ(pixel(shot, 1464, 900), CENTRAL_FILL);
  EXPECT_NE(pixel(shot, 440, 900), CENTRAL_FILL);
  EXPECT_NE(pixel(shot, 1498, 900), CENTRAL_FILL);

  EXPECT_EQ(kill(program.pid(), SIGTERM), 0);
  EXPECT_EQ(program.wait_exit(60s), 0);
  EXPECT_EQ(program.err(), "");
}

TEST_F(WholeProgram, RunsWithoutTheWaterfallOnADriverBelowGl43) {
  // Mesa's softpipe offers OpenGL 3.3 only: no compute shaders, so no render state.
  Program program(display(), {.env = {"GALLIUM_DRIVER=softpipe"}, .config = std::nullopt});
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();
  fs::path shot = screenshot_when(program, *window, [](const fs::path& p) { return pixel(p, 422, 900) == CENTRAL_FILL; });
  EXPECT_EQ(pixel(shot, 422, 900), CENTRAL_FILL);
  EXPECT_GT(colour_share(shot, 0, 0, 417, 1000, SIDE_FILL), 0.01);
  ASSERT_TRUE(send_wm_delete(display(), *window));
  EXPECT_EQ(program.wait_exit(60s), 0);
  EXPECT_EQ(program.err(), "");
}

// The longest run of pixels of exactly "r,g,b" down the column x from y0, h pixels long: its length
// and its first row.
std::pair<int, int> longest_run_down(const fs::path& png, int x, int y0, int h, const std::string& colour) {
  // One line per pixel: "0,Y: (r,g,b)  #RRGGBB  srgb(r,g,b)".
  std::string out = capture("convert '" + png.string() + "' -crop 1x" + std::to_string(h) + "+" + std::to_string(x) +
                            "+" + std::to_string(y0) + " +repage -depth 8 txt:- 2>/dev/null");
  std::istringstream lines(out);
  std::string line;
  int run = 0, best = 0, best_start = -1;
  for (int y = y0 - 1; std::getline(lines, line); ++y) {  // the first line is a header
    const std::size_t open = line.find(": (");
    const std::size_t close = line.find(')', open);
    const bool match = open != std::string::npos && close != std::string::npos &&
                       line.substr(open + 3, close - open - 3) == colour;
    run = match ? run + 1 : 0;
    if (run > best) {
      best = run;
      best_start = y - run + 1;
    }
  }
  return {best, best_start};
}

TEST_F(WholeProgram, ShowsTheAudioWaterfallOnADriverBelowGl43) {
  // The audio waterfall is a plain texture, so GL 3.3 shows it: black until the first scope frame,
  // where the box behind it has the panel's (15,15,18). The image is 151 points high and spans the
  // left panel's groups less their 10-point margins.
  Program program(display(), {.env = {"GALLIUM_DRIVER=softpipe"}, .config = std::nullopt});
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();
  auto image = [](const fs::path& p) { return longest_run_down(p, 200, 0, 1000, "0,0,0"); };
  // A window not yet painted is black all over.
  fs::path shot = screenshot_when(program, *window, [&](const fs::path& p) {
    return pixel(p, 422, 900) == CENTRAL_FILL && image(p).first >= 150;
  });
  EXPECT_EQ(pixel(shot, 422, 900), CENTRAL_FILL);
  const auto [height, top] = image(shot);
  EXPECT_GE(height, 150);
  EXPECT_LE(height, 152);
  EXPECT_EQ(colour_share(shot, 12, top + 1, 394, height - 2, "0,0,0"), 1.0);
  ASSERT_TRUE(send_wm_delete(display(), *window));
  EXPECT_EQ(program.wait_exit(60s), 0);
  EXPECT_EQ(program.err(), "");
}

TEST_F(WholeProgram, LostXServerEndsWithAnError) {
  Program program(display());
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.find_window("Rigpanel v1.0.0")) << program.err();
  x_.stop();
  EXPECT_EQ(program.wait_exit(60s), 1);
  const std::string err = program.err();
  EXPECT_EQ(err.rfind("Error: ", 0), 0u) << err;
  EXPECT_EQ(program.out(), "");
}

TEST(WholeProgramWithoutDisplay, SaysWhyAndExitsWithOne) {
  Program program(std::nullopt);
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.wait_exit(60s), 1);
  EXPECT_EQ(program.out(), "");
  std::string err = program.err();
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.rfind("Error: ", 0), 0u) << err;
  EXPECT_EQ(err.back(), '\n');
  // The settings were still read first.
  EXPECT_EQ(read_file(program.dir() / "config.toml"), rigpanel::settings::DEFAULT_CONFIG);
}

}  // namespace
