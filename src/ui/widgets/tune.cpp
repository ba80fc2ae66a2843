/*
 * Turns a frame's per-VFO tuning deltas into frequency commands, each new frequency clamped to the
 * tuning range.
 */
#include "ui/widgets/tune.h"

#include <algorithm>

namespace rigpanel::ui {

std::uint32_t tuned_frequency(std::uint32_t hz, std::int32_t delta) {
  std::int64_t sum = static_cast<std::int64_t>(hz) + delta;
  // Example: 40000 Hz with delta -20000 sums to 20000, which clamps up to TUNE_MIN_HZ, 30000; the
  // sum in 64 bits cannot wrap.
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, TUNE_MIN_HZ, TUNE_MAX_HZ));
}

void send_tune_commands(const TuneDeltas& deltas, const cat::RadioState& state,
                        Sender<cat::CatCommand>& cat_command_tx) {
  using cat::CatCommand;
  if (deltas.vfo_a) {
    cat_command_tx.try_send(CatCommand{cat::command::SetVfoAFreq{tuned_frequency(state.vfo_a_hz, *deltas.vfo_a)}});
  }
  if (deltas.vfo_b) {
    cat_command_tx.try_send(CatCommand{cat::command::SetVfoBFreq{tuned_frequency(state.vfo_b_hz, *deltas.vfo_b)}});
  }
}

}  // namespace rigpanel::ui
