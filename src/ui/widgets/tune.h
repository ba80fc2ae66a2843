#pragma once
// The tuning range that every control which moves a VFO keeps to.
#include <cstdint>

namespace rigpanel::ui {

inline constexpr std::uint32_t TUNE_MIN_HZ = 30000;
inline constexpr std::uint32_t TUNE_MAX_HZ = 75000000;

// hz + delta, clamped to the tuning range. Computed in 64 bits: a u32 frequency at or above 2^31
// does not fit the signed 32-bit sum.
std::uint32_t tuned_frequency(std::uint32_t hz, std::int32_t delta);

}  // namespace rigpanel::ui
