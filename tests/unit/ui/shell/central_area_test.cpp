/*
 * Checks two central-area helpers without any drawing: which VFO's frequency and mode are shown,
 * and how the crop and spectrum-ratio settings turn into a bin count and a split of the scope
 * height.
 */
#include "ui/shell/central_area.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace rigpanel::ui {
namespace {

TEST(ActiveVfo, FollowsTheSelectedVfo) {
  cat::RadioState state;
  state.vfo_a_hz = 7074000;
  state.vfo_a_mode = "USB";
  state.vfo_b_hz = 14020000;
  state.vfo_b_mode = "CW-U";
  // Any nonzero vfo_b_selected, 255 included, picks VFO B; only 0 picks VFO A.
  for (std::uint8_t selected : {0, 1, 2, 255}) {
    state.vfo_b_selected = selected;
    auto [hz, mode] = active_vfo(state);
    EXPECT_EQ(hz, selected ? 14020000u : 7074000u) << int(selected);
    EXPECT_EQ(*mode, selected ? "CW-U" : "USB") << int(selected);
  }
}

TEST(ScopeViewParams, RefusesCropsAndRatiosThatWouldGiveBadSizes) {
  // Only the settings matter here; no ImGui context is needed to build the hand-over.
  struct Case {
    std::uint64_t start, end;
    float ratio;
    std::uint64_t bins;
    float spectrum_height;
  };
  // With 500 points of height, ratio 0.3 gives a 150-point spectrum; -1 clamps to 0, 2 clamps to
  // the full 500, and NaN gives the same 150 as 0.3. Bins are end minus start, and 0 when the crop
  // is reversed or empty.
  const Case cases[] = {
      {10, 842, 0.3f, 832, 150.0f},  // the template
      {842, 10, 0.3f, 0, 150.0f},    // reversed: nothing to draw
      {10, 10, 0.3f, 0, 150.0f},
      {0, 852, -1.0f, 852, 0.0f},    // ratio clamped to 0..1
      {0, 852, 2.0f, 852, 500.0f},
      {0, 852, std::nanf(""), 852, 150.0f},
  };
  for (const Case& c : cases) {
    AppSettings s;
    s.dsp_crop_start = c.start;
    s.dsp_crop_end = c.end;
    s.ui_spectrum_ratio = c.ratio;
    ScopeViewParams p = scope_view_params(s, std::array<float, RF_BINS>{}, 852.0f, 500.0f);
    EXPECT_EQ(p.bin_count, c.bins) << c.start << ".." << c.end;
    EXPECT_FLOAT_EQ(p.spectrum_height, c.spectrum_height) << c.ratio;
    EXPECT_FLOAT_EQ(p.spectrum_height + p.waterfall_height, 500.0f);
  }
}

}  // namespace
}  // namespace rigpanel::ui
