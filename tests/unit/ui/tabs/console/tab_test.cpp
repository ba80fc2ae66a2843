/*
 * Tests the console tab. drain_console moves lines from a channel into ConsoleState, keeps only
 * the newest CONSOLE_LINE_LIMIT, which is 1000, and counts every line received in appended.
 * console_line_colour picks a colour from the level tag in the line. Through the headless harness,
 * the tests check that scrolling, a wheel turn and a click stay on the same lines while new ones
 * arrive.
 */
#include "ui/tabs/console/tab.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "support/ui/harness.h"

namespace rigpanel::ui::tabs::console {
namespace {

using test::UiHarness;

// 900 held plus 300 drained makes 1200. The cap keeps the last 1000, so held 0 to 199 are dropped
// and held 200 becomes the front.
TEST(DrainConsole, KeepsTheNewestThousandLines) {
  auto [tx, rx] = make_channel<std::string>(500);
  ConsoleState console;
  std::deque<std::string>& lines = console.console_lines;
  for (int i = 0; i < 900; ++i) lines.push_back(fmt::format("held {}", i));
  // appended is set to match the 900 lines pushed straight into the deque, so it reads 1200 after
  // 300 are drained.
  console.appended = 900;
  std::size_t taken = 0;
  // 300 pending, sent in two batches as the channel holds 500 at most.
  for (int batch = 0; batch < 2; ++batch) {
    for (int i = 0; i < 150; ++i) ASSERT_FALSE(tx.try_send(fmt::format("pending {}", batch * 150 + i)));
    taken += drain_console(rx, console);
  }
  EXPECT_EQ(taken, 300u);
  EXPECT_EQ(console.appended, 1200u);  // the dropped lines were appended all the same
  ASSERT_EQ(lines.size(), CONSOLE_LINE_LIMIT);
  EXPECT_EQ(lines.front(), "held 200");  // the 200 oldest are gone
  EXPECT_EQ(lines.back(), "pending 299");
}

TEST(DrainConsole, TakesMoreThanTheLimitInOneFrameAndReadsAClosedChannelAsEmpty) {
  auto [tx, rx] = make_channel<std::string>(1500);
  ConsoleState console;
  const std::deque<std::string>& lines = console.console_lines;
  for (int i = 0; i < 1200; ++i) ASSERT_FALSE(tx.try_send(std::to_string(i)));
  // All 1200 are taken in one call although only 1000 fit, so the return counts lines received,
  // not lines kept.
  EXPECT_EQ(drain_console(rx, console), 1200u);
  EXPECT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), "200");
  { auto gone = std::move(tx); }
  // With the sender destroyed, the drain returns 0 and leaves both lines and appended unchanged.
  EXPECT_EQ(drain_console(rx, console), 0u);
  EXPECT_EQ(lines.size(), 1000u);
  EXPECT_EQ(console.appended, 1200u);
}

// Tags are tried in a fixed order, ERROR, WARN, DEBUG, TRACE, and the first one found anywhere in
// the line wins, so "[TRACE] [DEBUG]" is blue. Matching is case-sensitive, and a line without a
// tag, empty included, is white.
TEST(ConsoleLineColour, FirstMatchingTagAnywhereInTheLine) {
  const std::pair<const char*, Color32> cases[] = {
      {"[12:00:00.000] [ERROR] port gone", rgb(255, 0, 0)},
      {"[12:00:00.000] [WARN] slow", rgb(255, 255, 0)},
      {"[12:00:00.000] [DEBUG] x", rgb(100, 150, 255)},
      {"[12:00:00.000] [TRACE] y", rgb(255, 140, 0)},
      {"[12:00:00.000] [INFO] plain", rgb(255, 255, 255)},
      {"[12:00:00.000] [INFO] the radio said [WARN]", rgb(255, 255, 0)},
      {"[12:00:00.000] [WARN] quoting [ERROR]", rgb(255, 0, 0)},
      {"[12:00:00.000] [TRACE] [DEBUG]", rgb(100, 150, 255)},
      {"[warn] lower case is no tag", rgb(255, 255, 255)},
      {"", rgb(255, 255, 255)},
  };
  for (auto [line, colour] : cases) {
    Color32 got = console_line_colour(line);
    EXPECT_EQ(got, colour) << line << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
  }
}

// The tab in the headless harness, fed through the real channel and drain as the shell feeds it.
// Every seventh line is long enough to wrap, so rows differ in height.
class ConsoleScreen {
 public:
  ConsoleScreen() {
    auto [tx, rx] = make_channel<std::string>(500);
    tx_ = std::move(tx);
    rx_ = std::move(rx);
  }

  void send(int count) {
    for (int i = 0; i < count; ++i, ++sent_) {
      std::string line = fmt::format("[00:00:00.000] [INFO] line {}", sent_);
      if (sent_ % 7 == 3) line += std::string(300, 'w');
      // ASSERT in this void helper only returns from send; the test itself goes on running.
      ASSERT_FALSE(tx_.try_send(std::move(line)));
    }
  }
  void frame() { h_.frame(body_); }
  void click(ImVec2 at) { h_.click(at, body_); }
  // Holds `count` lines, drawn, with the view at the top.
  void hold(int count) {
    // Lines go in batches of at most 400 with a frame after each, so the 500-line channel never
    // fills. For example, 1000 lines are sent as 400, 400 and 200.
    for (; count > 0; count -= 400) {
      send(std::min(count, 400));
      frame();
    }
    frame();
  }
  void wheel(float notches) {
    h_.move_to(ImVec2(600.0f, 500.0f));
    h_.wheel(notches);
    frame();
    frame();
  }
  // The numbers of the lines the last frame drew, top to bottom.
  [[nodiscard]] std::vector<int> drawn() const {
    std::vector<int> out;
    std::istringstream text(h_.text());
    for (std::string line; std::getline(text, line);) {
      if (!line.empty()) out.push_back(number(line));
    }
    return out;
  }
  // stoi stops at the first 'w', so the padding on long lines does not affect the parsed number.
  static int number(const std::string& line) { return std::stoi(line.substr(line.find("line ") + 5)); }
  // The centre of a glyph painted near height `y` in the last frame: a point on a drawn line.
  [[nodiscard]] ImVec2 on_a_line_near(float y) const {
    // The starting y is far off screen, so the first white triangle always replaces it.
    ImVec2 best(0.0f, -1e9f);
    const ImDrawData* data = h_.draw_data();
    for (int l = 0; l < data->CmdListsCount; ++l) {
      const ImDrawList* list = data->CmdLists[l];
      // Each triangle whose three vertices are opaque white, the colour of INFO lines, is a
      // candidate, and the one whose centroid is closest to y is kept.
      for (int i = 0; i + 2 < list->IdxBuffer.Size; i += 3) {
        const ImDrawVert* v[3];
        bool text = true;
        for (int k = 0; k < 3; ++k) {
          v[k] = &list->VtxBuffer[list->IdxBuffer[i + k]];
          text = text && v[k]->col == IM_COL32(255, 255, 255, 255);
        }
        const ImVec2 c((v[0]->pos.x + v[1]->pos.x + v[2]->pos.x) / 3, (v[0]->pos.y + v[1]->pos.y + v[2]->pos.y) / 3);
        if (text && std::abs(c.y - y) < std::abs(best.y - y)) best = c;
      }
    }
    return best;
  }

  ConsoleState console;
  std::deque<std::string>& lines = console.console_lines;
  ConsoleView& view = console.view;

 private:
  UiHarness h_;
  Sender<std::string> tx_;
  Receiver<std::string> rx_;
  int sent_ = 0;
  // Each frame drains first and then draws, so lines sent before a frame show up in that same
  // frame.
  test::Body body_ = [this] {
    drain_console(rx_, console);
    draw_console_tab(console, &h_.fonts());
  };
};

TEST(ConsoleScroll, KeepsWhatIsInViewWhileLinesArrive) {
  enum class Where { Top, Middle, End };
  const struct {
    const char* what;
    int held;
    Where where;
  } cases[] = {
      {"at the end", 200, Where::End},
      {"at the end, the oldest dropped at the cap", 1000, Where::End},
      {"in the middle", 200, Where::Middle},
      {"in the middle, the oldest dropped at the cap", 1000, Where::Middle},
      {"at the top", 200, Where::Top},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleScreen screen;
    // The tab draws the newest line first. The top of the view shows lines.back(), the end shows
    // lines.front(), and -1000 notches reaches the oldest line while -10 stops partway.
    screen.hold(c.held);
    if (c.where == Where::End) screen.wheel(-1000.0f);
    if (c.where == Where::Middle) screen.wheel(-10.0f);
    const std::vector<int> before = screen.drawn();
    ASSERT_GT(before.size(), 10u);
    for (int f = 0; f < 3; ++f) {
      screen.send(4);
      screen.frame();
    }
    const std::vector<int> after = screen.drawn();
    ASSERT_FALSE(after.empty());
    switch (c.where) {
      case Where::Top:
        // At the top, the newest arrival takes first place.
        EXPECT_EQ(after.front(), ConsoleScreen::number(screen.lines.back()));
        break;
      case Where::Middle:
        EXPECT_EQ(after, before);
        break;
      case Where::End:
        EXPECT_EQ(after.back(), ConsoleScreen::number(screen.lines.front()));
        // At the cap, each arrival drops the oldest line, so the bottom of the view changes and
        // only its end is compared.
        if (c.held < 1000) {
          EXPECT_EQ(after, before);
        }
        break;
    }
  }
}

// Both screens are scrolled the same way, and only busy receives 4 lines before the next turn.
// Equal results show that the step starts from what was drawn, not from a position shifted by the
// new rows.
TEST(ConsoleScroll, AWheelTurnWhileLinesArriveMovesFromWhatWasShown) {
  ConsoleScreen quiet, busy;
  for (ConsoleScreen* screen : {&quiet, &busy}) {
    screen->hold(200);
    screen->wheel(-10.0f);
  }
  busy.send(4);
  quiet.wheel(-1.0f);
  busy.wheel(-1.0f);
  EXPECT_EQ(busy.drawn(), quiet.drawn());
}

TEST(ConsoleScroll, AClickWhileLinesArriveSelectsTheLineUnderThePointer) {
  ConsoleScreen screen;
  screen.hold(200);
  screen.wheel(-10.0f);
  // The same screen point is clicked before and after 4 lines arrive, and selected must hold the
  // same value both times.
  const ImVec2 at = screen.on_a_line_near(500.0f);
  screen.click(at);
  ASSERT_TRUE(screen.view.selected);
  const std::uint64_t under = *screen.view.selected;
  screen.view.selected.reset();
  screen.send(4);
  screen.click(at);
  EXPECT_EQ(screen.view.selected, under);
}

}  // namespace
}  // namespace rigpanel::ui::tabs::console
