/*
 * Turns the frame time and the speed settings into per-frame fractions and moves the displayed
 * values toward the raw ones. smooth_scope clamps the time with smoothing_dt, builds the RF
 * factors from the scope speed and the settings, and derives the audio factors from those. It then
 * updates both spectrum arrays in place and takes the needle from smooth_smeter's return value.
 */
#include "ui/scope/smoothing.h"

#include <algorithm>
#include <cmath>

namespace rigpanel::ui {
namespace {

// NaN (an unusable speed setting, or inf x 0) would poison the smoothed values for the rest of the run.
float unit_fraction(float f) {
  // Checked first because std::clamp passes a NaN through unchanged.
  if (std::isnan(f)) return 0.0f;
  return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

float smoothing_dt(float frame_time_s) {
  if (std::isnan(frame_time_s)) return FRAME_TIME_CAP_S;
  return std::clamp(frame_time_s, 0.0f, FRAME_TIME_CAP_S);
}

float scope_speed_factor(std::uint8_t scope_speed) {
  return scope_speed < SCOPE_SPEED_FACTORS.size() ? SCOPE_SPEED_FACTORS[scope_speed] : 1.0f;
}

SmoothingFactors rf_factors(std::uint8_t scope_speed, float attack_speed, float decay_speed, float dt) {
  const float m = scope_speed_factor(scope_speed);
  // At FAST1 (factor 2), an attack speed of 3 and dt of 1/60 s, the attack fraction is 0.1; a
  // product above 1 is held at 1.
  return {unit_fraction(m * attack_speed * dt), unit_fraction(m * decay_speed * dt)};
}

SmoothingFactors af_factors(SmoothingFactors rf) {
  return {std::min(1.0f, AF_FACTOR_MULTIPLIER * rf.attack), std::min(1.0f, AF_FACTOR_MULTIPLIER * rf.decay)};
}

void smooth_toward(std::span<const std::uint8_t> raw, std::span<float> smoothed, SmoothingFactors factors) {
  const std::size_t n = std::min(raw.size(), smoothed.size());
  for (std::size_t i = 0; i < n; ++i) {
    const float diff = static_cast<float>(raw[i]) - smoothed[i];
    // With raw 100, smoothed 200 and attack 0.1, the diff is -100, so the value moves to 190.
    smoothed[i] += diff * (diff < 0.0f ? factors.attack : factors.decay);
  }
}

float smooth_smeter(float smoothed_dbm, float raw_dbm, float dt) {
  const float diff = raw_dbm - smoothed_dbm;
  // At dt 1/60 s a rise covers a third of the gap; at the 0.1 s cap the rise product of 2 is held
  // at 1.
  const float k = unit_fraction((diff > 0.0f ? SMETER_RISE_PER_S : SMETER_FALL_PER_S) * dt);
  return smoothed_dbm + diff * k;
}

float stable_frame_time(std::optional<std::chrono::milliseconds> previous_request, float measured_s) {
  // With no previous request, or one above zero, the predicted time is used.
  return previous_request && previous_request->count() == 0 ? measured_s : PREDICTED_FRAME_TIME_S;
}

void smooth_scope(ScopeState& scope, const SharedState& shared, float frame_time_s) {
  const float dt = smoothing_dt(frame_time_s);
  const SmoothingFactors rf = rf_factors(shared.radio_state.scope_speed, shared.settings.dsp_attack_speed,
                                         shared.settings.dsp_decay_speed, dt);
  smooth_toward(scope.spectrum_line, scope.spectrum_smoothed, rf);
  smooth_toward(scope.af_line, scope.af_smoothed, af_factors(rf));
  scope.smeter_smoothed = smooth_smeter(scope.smeter_smoothed, shared.radio_state.s_meter_dbm, dt);
}

}  // namespace rigpanel::ui
