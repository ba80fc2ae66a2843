#pragma once
// The tuning range that every control which moves a VFO keeps to, and the one way a frame's tuning
// becomes frequency commands.
#include <cstdint>
#include <optional>

#include "app/channel.h"
#include "cat/commands.h"
#include "cat/radio_state.h"

namespace rigpanel::ui {

inline constexpr std::uint32_t TUNE_MIN_HZ = 30000;
inline constexpr std::uint32_t TUNE_MAX_HZ = 75000000;

// Tuning asked for in one frame, in Hz, per VFO; a VFO without a value is not tuned.
struct TuneDeltas {
  std::optional<std::int32_t> vfo_a;
  std::optional<std::int32_t> vfo_b;
};

// hz + delta, clamped to the tuning range. Computed in 64 bits: a u32 frequency at or above 2^31
// does not fit the signed 32-bit sum.
std::uint32_t tuned_frequency(std::uint32_t hz, std::int32_t delta);

// Sends the tune commands of one frame, VFO A first, without waiting; a full channel drops them.
// The panel's copy of the state is left alone: the new frequency shows once the radio reports it.
void send_tune_commands(const TuneDeltas& deltas, const cat::RadioState& state,
                        Sender<cat::CatCommand>& cat_command_tx);

}  // namespace rigpanel::ui
