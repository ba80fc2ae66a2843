/*
 * Checks the scope's smoothing helpers as pure functions: the frame-time clamp, the attack and
 * decay factors derived from a scope speed, the per-bin approach of smoothed levels toward raw
 * bytes, and the S-meter needle's uneven rise and fall. Each test is table-driven, so a new case
 * only needs a row.
 */
#include "ui/scope/smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace rigpanel::ui {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Expected rule: a step is clamped to 0..0.1 s, a negative one reads as 0, and both NaN and
// infinity read as the 0.1 s cap.
TEST(Smoothing, FrameTimeIsCappedAndNeverNegativeOrNaN) {
  const struct {
    float in, out;
  } cases[] = {{1.0f / 60, 1.0f / 60}, {0.1f, 0.1f}, {0.5f, 0.1f}, {INF, 0.1f}, {NaN, 0.1f},
               {0.0f, 0.0f},           {-0.2f, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(smoothing_dt(c.in), c.out) << c.in;
}

// The rows fit factor = clamp(rate × dt × m, 0, 1), with m = 0.5 for speeds 0 and 1, 2 for speeds
// 2 and 4, and 1 for 5 and 200. For example, speed 2 at dt 1/15 gives 18/15 × 2 = 2.4, which
// clamps to 1. NaN products fall to 0.
TEST(Smoothing, FactorsFollowScopeSpeedAndFrameTime) {
  const struct {
    std::uint8_t speed;
    float attack_speed, decay_speed, dt;
    float a, d, af_a, af_d;
  } cases[] = {
      {0, 18.0f, 2.5f, 1.0f / 15, 0.6f, 0.083333f, 1.0f, 0.333333f},   // SLOW1
      {1, 18.0f, 2.5f, 1.0f / 60, 0.15f, 0.020833f, 0.6f, 0.083333f},  // SLOW2
      {2, 18.0f, 2.5f, 1.0f / 15, 1.0f, 0.333333f, 1.0f, 1.0f},        // FAST1: the raw line at once
      {4, 18.0f, 2.5f, 1.0f / 60, 0.6f, 0.083333f, 1.0f, 0.333333f},   // FAST3
      {5, 18.0f, 2.5f, 1.0f / 60, 0.3f, 0.041667f, 1.0f, 0.166667f},   // STOP: factor 1
      {200, 18.0f, 2.5f, 1.0f / 60, 0.3f, 0.041667f, 1.0f, 0.166667f},
      {0, 18.0f, 2.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},                  // no time, no change
      {0, -3.0f, 2.5f, 0.1f, 0.0f, 0.125f, 0.0f, 0.5f},                // a negative speed stands still
      {0, NaN, INF, 0.1f, 0.0f, 1.0f, 0.0f, 1.0f},
      {0, INF, 2.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},                    // inf x 0 is no number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << int(c.speed) << " dt " << c.dt << " attack " << c.attack_speed);
    const SmoothingFactors rf = rf_factors(c.speed, c.attack_speed, c.decay_speed, c.dt);
    EXPECT_NEAR(rf.attack, c.a, 1e-5);
    EXPECT_NEAR(rf.decay, c.d, 1e-5);
    // The audio-scope factors are four times the RF ones, capped at 1: 0.15 becomes 0.6 and 0.6
    // becomes 1.
    const SmoothingFactors af = af_factors(rf);
    EXPECT_NEAR(af.attack, c.af_a, 1e-5);
    EXPECT_NEAR(af.decay, c.af_d, 1e-5);
  }
}

TEST(Smoothing, StrongerLevelsFollowAtTheAttackRateWeakerOnesFadeAtTheDecayRate) {
  // Levels are inverted: a raw byte below the smoothed value is a stronger signal.
  const std::vector<std::uint8_t> raw = {0, 255, 100, 100, 101};
  std::vector<float> smoothed = {100.0f, 100.0f, 100.0f, 100.5f, 100.5f};
  // Each bin moves by factor × (raw − smoothed). A raw byte below uses attack, e.g. 100 + 0.5 × (0
  // − 100) = 50; one above uses decay, e.g. 100 + 0.25 × 155 = 138.75.
  smooth_toward(raw, smoothed, {0.5f, 0.25f});
  EXPECT_FLOAT_EQ(smoothed[0], 50.0f);
  EXPECT_FLOAT_EQ(smoothed[1], 138.75f);
  EXPECT_FLOAT_EQ(smoothed[2], 100.0f);  // equal: unchanged
  EXPECT_FLOAT_EQ(smoothed[3], 100.25f);
  EXPECT_FLOAT_EQ(smoothed[4], 100.625f);

  smooth_toward(raw, smoothed, {1.0f, 1.0f});
  EXPECT_EQ(smoothed, (std::vector<float>{0.0f, 255.0f, 100.0f, 100.0f, 101.0f}));
}

// Rising uses k = min(1, 20 × dt) and falling uses k = 5 × dt, giving from + k × (to − from); e.g.
// -73 toward -127 at 0.05 s moves by 0.25 × -54 to -86.5.
TEST(Smoothing, TheNeedleRisesFastAndFallsSlowly) {
  const struct {
    float from, to, dt, out;
  } cases[] = {
      {-127.0f, -73.0f, 0.05f, -73.0f},   // k = min(1, 20 x 0.05) = 1
      {-73.0f, -127.0f, 0.05f, -86.5f},   // k = 0.25
      {-127.0f, -73.0f, 0.01f, -116.2f},  // k = 0.2
      {-73.0f, -127.0f, 0.1f, -100.0f},   // k = 0.5
      {-90.0f, -90.0f, 0.1f, -90.0f},
      {-127.0f, -73.0f, 0.0f, -127.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(smooth_smeter(c.from, c.to, c.dt), c.out, 1e-4) << c.from << " -> " << c.to << " dt " << c.dt;
  }
}

}  // namespace
}  // namespace rigpanel::ui
