#pragma once
// The VFO row: one block per VFO with its name, its mode on a coloured badge and its frequency in
// big digits. The wheel over a digit of the active VFO's block tunes by that digit's place value; a
// click on the other block selects its VFO on the radio. Nothing is kept between frames.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/channel.h"
#include "cat/commands.h"
#include "cat/radio_state.h"
#include "ui/widgets/frame_context.h"
#include "ui/widgets/paint.h"
#include "ui/widgets/tune.h"

namespace rigpanel::ui {

enum class Vfo : std::uint8_t { A, B };

// VFO A is the active one at 0, VFO B at 1; any other value leaves both inactive.
[[nodiscard]] bool vfo_is_active(std::uint8_t vfo_b_selected, Vfo vfo);

// One shown character of a frequency and the tuning step under it; a "." has place 0.
struct VfoChar {
  char c = '0';
  std::int32_t place = 0;
  bool operator==(const VfoChar&) const = default;
};
// The frequency grouped by three digits from the right (14.074.000), with place values.
[[nodiscard]] std::vector<VfoChar> vfo_frequency_chars(std::uint32_t hz);

// The wheel's step over a character: +place turned up, -place down, none at rest or over a ".".
[[nodiscard]] std::optional<std::int32_t> wheel_tune_delta(std::int32_t place, float wheel_y);

// The mode badge: the mode's colour, or a dimmed translucent form of it on the inactive block.
[[nodiscard]] Color32 vfo_badge_colour(std::string_view mode, bool active);
[[nodiscard]] Color32 vfo_mode_text_colour(std::string_view mode, bool active);

// The row itself. Selection commands leave on `cat_command_tx`; tuning comes back as deltas for
// the caller to send.
TuneDeltas draw_vfo_row(const cat::RadioState& state, Sender<cat::CatCommand>& cat_command_tx,
                        const FrameContext& frame);

}  // namespace rigpanel::ui
