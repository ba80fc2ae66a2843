#include "ui/tabs/console/tab.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace rigpanel::ui::tabs::console {
namespace {

TEST(DrainConsole, KeepsTheNewestThousandLines) {
  auto [tx, rx] = make_channel<std::string>(500);
  std::deque<std::string> lines;
  for (int i = 0; i < 900; ++i) lines.push_back(fmt::format("held {}", i));
  std::size_t taken = 0;
  // 300 pending, sent in two batches as the channel holds 500 at most.
  for (int batch = 0; batch < 2; ++batch) {
    for (int i = 0; i < 150; ++i) ASSERT_FALSE(tx.try_send(fmt::format("pending {}", batch * 150 + i)));
    taken += drain_console(rx, lines);
  }
  EXPECT_EQ(taken, 300u);
  ASSERT_EQ(lines.size(), CONSOLE_LINE_LIMIT);
  EXPECT_EQ(lines.front(), "held 200");  // the 200 oldest are gone
  EXPECT_EQ(lines.back(), "pending 299");
}

TEST(DrainConsole, TakesMoreThanTheLimitInOneFrameAndReadsAClosedChannelAsEmpty) {
  auto [tx, rx] = make_channel<std::string>(1500);
  std::deque<std::string> lines;
  for (int i = 0; i < 1200; ++i) ASSERT_FALSE(tx.try_send(std::to_string(i)));
  EXPECT_EQ(drain_console(rx, lines), 1200u);
  EXPECT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), "200");
  { auto gone = std::move(tx); }
  EXPECT_EQ(drain_console(rx, lines), 0u);
  EXPECT_EQ(lines.size(), 1000u);
}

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

}  // namespace
}  // namespace rigpanel::ui::tabs::console
