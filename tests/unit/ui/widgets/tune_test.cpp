#include "ui/widgets/tune.h"

#include <gtest/gtest.h>

#include <optional>

namespace rigpanel::ui {
namespace {

TEST(TunedFrequency, ClampsToTheTuningRangeIn64Bits) {
  struct Case {
    std::uint32_t hz;
    std::int32_t delta;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {14074000, 1000, 14075000},
      {30100, -1000, 30000},        // below the range
      {30000, 0, 30000},
      {74999990, 100, 75000000},    // above the range
      {0, -2147483647 - 1, 30000},
      {2147483648u, 0, 75000000},   // 2^31 does not turn negative
      {4294967295u, 1, 75000000},   // nor does the top of u32 wrap
      {4294967295u, -2147483647 - 1, 75000000},
  };
  for (const Case& c : cases) EXPECT_EQ(tuned_frequency(c.hz, c.delta), c.expected) << c.hz << " " << c.delta;
}

TEST(SendTuneCommands, SendsVfoAFirstClampedAndDropsWhatDoesNotFit) {
  auto [tx, rx] = make_channel<cat::CatCommand>(20);
  cat::RadioState state;
  state.vfo_a_hz = 30500;
  state.vfo_b_hz = 74999000;
  send_tune_commands(TuneDeltas{-1000, 5000}, state, tx);
  EXPECT_EQ(rx.try_recv(), cat::CatCommand{cat::command::SetVfoAFreq{30000}});
  EXPECT_EQ(rx.try_recv(), cat::CatCommand{cat::command::SetVfoBFreq{75000000}});
  EXPECT_FALSE(rx.try_recv());
  EXPECT_EQ(state.vfo_a_hz, 30500u);  // the panel's copy waits for the radio

  auto [full_tx, full_rx] = make_channel<cat::CatCommand>(1);
  ASSERT_FALSE(full_tx.try_send(cat::command::SelectVfoA{}));
  send_tune_commands(TuneDeltas{100, std::nullopt}, state, full_tx);  // must not wait
  EXPECT_EQ(full_rx.try_recv(), cat::CatCommand{cat::command::SelectVfoA{}});
  EXPECT_FALSE(full_rx.try_recv());
}

}  // namespace
}  // namespace rigpanel::ui
