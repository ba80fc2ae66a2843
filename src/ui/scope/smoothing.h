#pragma once
// The displayed RF spectrum, audio spectrum and S-meter needle follow their raw values with an attack
// and a decay rate scaled by the frame time.
//
// Scope levels are inverted bytes (lower is stronger): a raw value below the smoothed one is a
// stronger signal and follows at the attack rate, a weaker one fades at the decay rate. The S-meter is
// in dBm (higher is stronger) and has rates of its own, untouched by the radio's scope speed.
// smooth_scope runs all three once a frame.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/scope/state.h"
#include "ui/widgets/shared_state.h"

namespace rigpanel::ui {

// By RadioState.scope_speed: SLOW1, SLOW2, FAST1, FAST2, FAST3; any other speed (STOP) uses 1.
inline constexpr std::array<float, 5> SCOPE_SPEED_FACTORS = {0.5f, 0.5f, 2.0f, 2.0f, 2.0f};
inline constexpr float FRAME_TIME_CAP_S = 0.1f;
inline constexpr float AF_FACTOR_MULTIPLIER = 4.0f;
inline constexpr float SMETER_RISE_PER_S = 20.0f;
inline constexpr float SMETER_FALL_PER_S = 5.0f;

// Fractions of the remaining distance covered in one frame, each 0..1.
struct SmoothingFactors {
  float attack = 0.0f;
  float decay = 0.0f;
};

// The toolkit's stable frame time: the measured interval after a frame that asked for a repaint at
// once (frames then come back to back), else the predicted interval, which ImGui does not give:
// 1/60 s stands in for it. `previous_request` is the previous frame's repaint request.
inline constexpr float PREDICTED_FRAME_TIME_S = 1.0f / 60.0f;
[[nodiscard]] float stable_frame_time(std::optional<std::chrono::milliseconds> previous_request, float measured_s);

// The frame time as the smoothing uses it: at most 0.1 s, not a number counts as 0.1, below 0 as 0.
[[nodiscard]] float smoothing_dt(float frame_time_s);
[[nodiscard]] float scope_speed_factor(std::uint8_t scope_speed);
// `dt` as smoothing_dt gives it. A speed setting that is not a number does not move the display.
[[nodiscard]] SmoothingFactors rf_factors(std::uint8_t scope_speed, float attack_speed, float decay_speed, float dt);
// The audio spectrum runs four times faster, still at most the raw value at once.
[[nodiscard]] SmoothingFactors af_factors(SmoothingFactors rf);

// Moves every smoothed value toward its raw byte; the spans have the same length.
void smooth_toward(std::span<const std::uint8_t> raw, std::span<float> smoothed, SmoothingFactors factors);
// The needle after one frame of `dt` toward `raw_dbm`.
[[nodiscard]] float smooth_smeter(float smoothed_dbm, float raw_dbm, float dt);

// The RF and audio spectra and the S-meter after a frame of `frame_time_s`.
// The rates come from the radio's scope speed and the settings' dsp speeds, the needle follows the
// radio's S-meter reading.
void smooth_scope(ScopeState& scope, const SharedState& shared, float frame_time_s);

}  // namespace rigpanel::ui
