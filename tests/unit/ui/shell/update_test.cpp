#include "ui/shell/update.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace rigpanel::ui {
namespace {

TEST(FittedScale, FitsTheDesignCanvasWithTolerance) {
  struct Case {
    float width, height, ppp;  // screen in points at ppp
    std::optional<float> expected;
  };
  const Case cases[] = {
      {1704, 1000, 1.0f, std::nullopt},        // exactly the canvas
      {3408, 1000, 1.0f, std::nullopt},        // the height limits
      {3408, 2000, 1.0f, 2.0f},                // twice the canvas in both directions
      {1704, 1000, 2.0f, std::nullopt},        // already fitted at 2.0: 3408 x 2000 pixels
      {1704 * 1.004f, 1004, 1.0f, std::nullopt},  // 0.004 off: kept
      {1704 * 1.006f, 1006, 1.0f, 1.006f},     // 0.006 off: taken
      {1000, 1000, 1.0f, 1000.0f / 1704.0f},   // a narrow window zooms out
      {0, 1000, 1.0f, std::nullopt},           // minimised: keep the scale
      {1704, 0, 1.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<float> got = fitted_scale(c.width, c.height, c.ppp);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.width << "x" << c.height << "@" << c.ppp;
    if (got) {
      EXPECT_NEAR(*got, *c.expected, 1e-5) << c.width << "x" << c.height << "@" << c.ppp;
    }
  }
}

TEST(RepaintDelay, IsWholeMillisecondsOfTheTargetRate) {
  const std::pair<std::uint32_t, long> cases[] = {{0, 1000}, {1, 1000}, {2, 500}, {15, 66}, {1000, 1}, {3000, 0}};
  for (auto [fps, ms] : cases) EXPECT_EQ(repaint_delay(fps).count(), ms) << fps;
}

TEST(DrainRadioStates, TheLastPendingStateWins) {
  auto [tx, rx] = make_channel<cat::RadioState>(4);
  cat::RadioState state;
  for (std::uint32_t hz : {7000000u, 7100000u, 7200000u}) {
    cat::RadioState s;
    s.vfo_a_hz = hz;
    ASSERT_FALSE(tx.try_send(s));
  }
  EXPECT_TRUE(drain_radio_states(rx, state));
  EXPECT_EQ(state.vfo_a_hz, 7200000u);

  // Nothing pending, then a closed channel: the last state stays.
  EXPECT_FALSE(drain_radio_states(rx, state));
  { auto gone = std::move(tx); }
  EXPECT_FALSE(drain_radio_states(rx, state));
  EXPECT_EQ(state.vfo_a_hz, 7200000u);
}

}  // namespace
}  // namespace rigpanel::ui
