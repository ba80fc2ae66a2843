#pragma once
// The quick-memory bar: ten buttons, five for VFO A (positions 1-5) and five for VFO B (6-10). Only
// the active VFO's five react: a primary click stores the VFO's frequency and mode into an empty
// button or recalls a filled one; a secondary click or a long touch clears one. Each store or clear
// is written to the settings file at once. The entry point is draw_quick_memory_bar in panels.h.
#include <cstdint>
#include <filesystem>
#include <string>

namespace rigpanel::ui {

// What the bar keeps between frames.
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

}  // namespace rigpanel::ui
