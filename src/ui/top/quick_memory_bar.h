#pragma once
// The quick-memory bar: ten buttons, five for VFO A (positions 1-5) and five for VFO B (6-10). Only
// the active VFO's five react: a primary click stores the VFO's frequency and mode into an empty
// button or recalls a filled one; a secondary click or a long touch clears one. Each store or clear
// is written to the settings file at once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "ui/widgets/frame_context.h"
#include "ui/widgets/shared_state.h"

namespace rigpanel::ui {

struct TopState;

inline constexpr std::size_t QUICK_SLOTS_PER_VFO = 5;

// The content of one quick-memory button.
struct QuickSlot {
  std::uint32_t frequency = 0;  // Hz
  std::string mode;
  bool operator==(const QuickSlot&) const = default;
};
// "QuickSlot{14230000, "USB"}", for test failures.
std::ostream& operator<<(std::ostream& out, const QuickSlot& slot);
using QuickSlotRow = std::array<std::optional<QuickSlot>, QUICK_SLOTS_PER_VFO>;

// Positions 1-5 fill row A, 6-10 row B; any other position is skipped, a later one replaces an earlier.
void fill_quick_slots(const std::vector<settings::QuickMemory>& memories, QuickSlotRow& row_a,
                      QuickSlotRow& row_b);

// Where the bar saves (its slots are in TopState, ui/top/state.h).
struct QuickMemoryBarState {
  // Where a store or clear is saved; the working directory's file in the program.
  std::filesystem::path config_path = "config.toml";
};

// What the operator did to an active button in one frame, and what it does to the slot.
enum class QuickGesture : std::uint8_t { None, PrimaryClick, Clear };  // Clear: secondary click or long touch
enum class QuickAction : std::uint8_t { None, Store, Recall, Clear };
[[nodiscard]] QuickAction quick_action(bool filled, QuickGesture gesture);

// The width of each of the ten buttons in `available` points (at least one point).
[[nodiscard]] float quick_button_width(float available);

// The frequency on a button: a "." before the last three digits and one before the last six, no more
// (7100000 as 7.100.000, 950 as 950).
[[nodiscard]] std::string quick_memory_frequency_text(std::uint32_t hz);

// The ten buttons in the current layout, for the VFOs of `shared.radio_state`; recalls leave on
// its command channel, and a store or clear updates the settings' quick memories and saves them.
void draw_quick_memory_bar(TopState& top, SharedState& shared, FrameContext& frame);

}  // namespace rigpanel::ui
