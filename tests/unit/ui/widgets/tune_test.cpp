#include "ui/widgets/tune.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rigpanel::ui
