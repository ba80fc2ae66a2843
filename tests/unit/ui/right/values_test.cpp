/*
 * Checks the right panel's pure helpers with fixed inputs and no drawing. Covered are index
 * cycling, the scope span and tuning step tables, the tuning target, scope level steps, label
 * fallbacks, bandwidth lookup and text, and the throttle for sending dragged levels. Each test
 * calls the functions directly and compares exact results.
 */
#include "ui/right/values.h"

#include <gtest/gtest.h>

#include <chrono>

namespace rigpanel::ui {
namespace {

// cycle_index folds index modulo count and then steps with wrap. 15 of 10 folds to 5, and plus 1
// gives 6. 5 of 4 folds to 1, giving 2 forward and 0 back. A step of 0 only folds, so 3 of 3 gives
// 0.
TEST(RightPanelValues, CycleIndexWrapsBothWays) {
  const struct {
    std::uint64_t index, count;
    int step;
    std::uint64_t out;
  } cases[] = {
      {2, 3, 1, 0}, {0, 3, -1, 2}, {1, 3, 1, 2},   // STEP selector
      {8, 9, 1, 0}, {0, 9, -1, 8},                  // SCAN LEVEL S9 -> S1, S1 -> S9
      {9, 10, 1, 0}, {0, 10, -1, 9}, {15, 10, 1, 6},  // SPAN, raw codes above the table fold
      {15, 16, 1, 0}, {0, 16, -1, 15},              // DNR
      {5, 4, 1, 2}, {5, 4, -1, 0},                  // ATT from a value outside its table
      {3, 3, 0, 0},
  };
  // The message names index, count and step, so a failing row can be found in the table.
  for (const auto& c : cases) {
    EXPECT_EQ(cycle_index(c.index, c.count, c.step), c.out) << c.index << " of " << c.count << " by " << c.step;
  }
}

TEST(RightPanelValues, HalfSpanLabels) {
  // Span codes are folded modulo 10, and the label shows half the span. Code 9 is the 1 MHz span,
  // shown as ± 500 kHz, and 19 folds to 9, hence 1MHz.
  EXPECT_EQ(half_span_hz(0), 500u);
  EXPECT_EQ(half_span_label(0, false), "- 500 Hz");
  EXPECT_EQ(half_span_label(0, true), "+ 500 Hz");
  EXPECT_EQ(half_span_label(1, true), "+ 1 kHz");
  EXPECT_EQ(half_span_label(2, false), "- 2.5 kHz");
  EXPECT_EQ(half_span_label(6, true), "+ 50 kHz");
  EXPECT_EQ(half_span_label(9, false), "- 500 kHz");
  EXPECT_EQ(half_span_label(16, true), "+ 50 kHz");  // the code is taken modulo 10
  EXPECT_EQ(scope_span(19).label, "1MHz");
}

TEST(RightPanelValues, TuningMovesTheSelectedVfoOrTheOtherWithSplit) {
  // Split flips the target: with split on, the VFO that is not selected is tuned.
  EXPECT_EQ(tuning_target(0, false), TuneTarget::VfoA);
  EXPECT_EQ(tuning_target(1, false), TuneTarget::VfoB);
  EXPECT_EQ(tuning_target(0, true), TuneTarget::VfoB);
  EXPECT_EQ(tuning_target(1, true), TuneTarget::VfoA);
  EXPECT_EQ(tuning_target(7, false), TuneTarget::VfoB);  // any non-zero value selects B
  // Step 0 is 1 Hz, and step 2 is 1000 Hz, the panel's start step.
  EXPECT_EQ(tuning_step(0).hz, 1u);
  EXPECT_EQ(tuning_step(2).label, "1000 Hz");
}

TEST(RightPanelValues, ScopeLevelStepsHalfDecibelsInsideThirty) {
  // A step moves 0.5 dB and clamps to ±30, so 29.8 + 0.5 = 30.3 is held at 30. At a limit, or with
  // a step of 0, there is no new level, and the panel then sends nothing.
  EXPECT_EQ(stepped_scope_level(0.0f, 1), 0.5f);
  EXPECT_EQ(stepped_scope_level(0.0f, -1), -0.5f);
  EXPECT_EQ(stepped_scope_level(29.8f, 1), 30.0f);
  EXPECT_EQ(stepped_scope_level(30.0f, 1), std::nullopt);
  EXPECT_EQ(stepped_scope_level(-30.0f, -1), std::nullopt);
  EXPECT_EQ(stepped_scope_level(3.0f, 0), std::nullopt);
  EXPECT_EQ(scope_level_text(0.0f), "0.0 dB");
  EXPECT_EQ(scope_level_text(-12.5f), "-12.5 dB");
}

TEST(RightPanelValues, LabelsFallBackToTheirFirstEntry) {
  // Scope speed wraps modulo its 6 labels, so 11 gives index 5. The other tables fall back to
  // their first entry past their end: AGC at 5, the attenuator at 4 and the preamp at 3.
  EXPECT_EQ(scope_speed_label(1), "SLOW2");
  EXPECT_EQ(scope_speed_label(11), "STOP");  // modulo 6
  EXPECT_EQ(agc_label(4), "SLOW");
  EXPECT_EQ(agc_label(5), "OFF");
  EXPECT_EQ(attenuator_label(3), "18dB");
  EXPECT_EQ(attenuator_label(4), "OFF");
  EXPECT_EQ(preamp_label(2), "AMP2");
  EXPECT_EQ(preamp_label(3), "IPO");
  EXPECT_EQ(noise_reduction_text(0), "OFF");
  EXPECT_EQ(noise_reduction_text(15), "15");
  EXPECT_EQ(on_off_text(true), "ON");
  EXPECT_EQ(on_off_text(false), "OFF");
}

TEST(RightPanelValues, BandwidthShownAndSteppedThroughTheOfferedList) {
  // Ids in the order offered, each with its width in Hz.
  const modes::BandwidthList widths{{1, 300}, {5, 500}, {13, 2400}, {20, 3000}};
  EXPECT_EQ(shown_bandwidth_hz(widths, 5), 500u);
  // An id not in the list, or an empty list, shows 2400 Hz.
  EXPECT_EQ(shown_bandwidth_hz(widths, 99), 2400u);
  EXPECT_EQ(shown_bandwidth_hz({}, 1), 2400u);
  EXPECT_EQ(stepped_bandwidth_id(widths, 5, 1), 13);
  EXPECT_EQ(stepped_bandwidth_id(widths, 5, -1), 1);
  EXPECT_EQ(stepped_bandwidth_id(widths, 20, 1), 1);   // wraps to the first
  EXPECT_EQ(stepped_bandwidth_id(widths, 1, -1), 20);  // wraps to the last
  EXPECT_EQ(stepped_bandwidth_id(widths, 99, 1), 1);   // an id not offered: the first going up
  EXPECT_EQ(stepped_bandwidth_id(widths, 99, -1), 20); // and the last going down
  // With an empty list, both directions give id 13.
  EXPECT_EQ(stepped_bandwidth_id({}, 5, 1), 13);
  EXPECT_EQ(stepped_bandwidth_id({}, 5, -1), 13);

  // Below 1000 Hz the width is shown in whole hertz; from 1000 Hz up it is shown in kHz with one
  // decimal.
  EXPECT_EQ(bandwidth_text(500), "500");
  EXPECT_EQ(bandwidth_text(999), "999");
  EXPECT_EQ(bandwidth_text(1000), "1.0k");
  EXPECT_EQ(bandwidth_text(2400), "2.4k");
  EXPECT_EQ(bandwidth_text(16000), "16.0k");

  // The built-in table: USB offers 2400 Hz, so the default state shows a real width.
  const modes::BandwidthList usb = modes::get_available_bandwidths("USB", false);
  ASSERT_FALSE(usb.empty());
  EXPECT_EQ(stepped_bandwidth_id(usb, 255, 1), usb.front().first);
}

TEST(RightPanelValues, DraggedLevelsSendOnlyAfterMoreThan150Ms) {
  using namespace std::chrono;
  // A send is due only when more than 150 whole milliseconds have passed. 150.999 ms truncates to
  // 150, and a negative gap from a clock that went back is not due.
  const steady_clock::time_point sent = steady_clock::time_point(seconds(100));
  EXPECT_FALSE(level_send_due(sent, sent));
  EXPECT_FALSE(level_send_due(sent + milliseconds(150), sent));
  EXPECT_FALSE(level_send_due(sent + microseconds(150999), sent));  // whole milliseconds count
  EXPECT_TRUE(level_send_due(sent + milliseconds(151), sent));
  EXPECT_TRUE(level_send_due(sent + seconds(10), sent));
  EXPECT_FALSE(level_send_due(sent - milliseconds(500), sent));  // a clock that went back
}

}  // namespace
}  // namespace rigpanel::ui
