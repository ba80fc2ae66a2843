#include "ui/scope/state.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rigpanel::ui {
namespace {

// Before any frame every level reads as the weakest (inverted bytes: 255) and the waveform lies on
// its centre line, so the panel shows a flat, empty scope.
TEST(ScopeState, StartsAtTheWeakestLevelWithTheWaveformOnItsCentreLine) {
  const ScopeState scope;
  ASSERT_EQ(scope.waterfall_intensities.size(), 852000u);
  EXPECT_TRUE(std::ranges::all_of(scope.waterfall_intensities, [](std::uint8_t b) { return b == 255; }));
  EXPECT_EQ(scope.waterfall_head, 0u);
  EXPECT_TRUE(std::ranges::all_of(scope.spectrum_line, [](std::uint8_t b) { return b == 255; }));
  EXPECT_TRUE(std::ranges::all_of(scope.spectrum_smoothed, [](float v) { return v == 255.0f; }));
  EXPECT_TRUE(std::ranges::all_of(scope.af_line, [](std::uint8_t b) { return b == 255; }));
  EXPECT_TRUE(std::ranges::all_of(scope.af_smoothed, [](float v) { return v == 255.0f; }));
  EXPECT_TRUE(std::ranges::all_of(scope.af_waveform, [](std::uint8_t b) { return b == 128; }));
  EXPECT_TRUE(scope.af_waterfall_rows.empty());
  EXPECT_EQ(scope.smeter_smoothed, -127.0f);
  EXPECT_FALSE(scope.af_row_toggle);
  EXPECT_FALSE(scope.scope_initialised);
}

}  // namespace
}  // namespace rigpanel::ui
