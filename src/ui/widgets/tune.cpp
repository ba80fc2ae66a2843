#include "ui/widgets/tune.h"

#include <algorithm>

namespace rigpanel::ui {

std::uint32_t tuned_frequency(std::uint32_t hz, std::int32_t delta) {
  std::int64_t sum = static_cast<std::int64_t>(hz) + delta;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, TUNE_MIN_HZ, TUNE_MAX_HZ));
}

}  // namespace rigpanel::ui
