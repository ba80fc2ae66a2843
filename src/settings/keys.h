#pragma once
// The keys of "config.toml", listed once, in the file's key order: each with its member of AppSettings,
// whether it may be absent, and its place and comment in DEFAULT_CONFIG. The reader, the plain writer
// and the template walk this table; a key's template value is the member's default in AppSettings.
// Internal to src/settings.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>

#include "settings/settings.h"

namespace rigpanel::settings {

// A section of the template: a title between two rules, then its note. The sections stand in the
// order of their first key.
struct Section {
  std::string_view title;
  std::string_view note = {};  // comment lines under the title's rules, each "# ...\n"
};

namespace section {
inline constexpr Section GENERAL{"GENERAL CONFIGURATION"};
inline constexpr Section LINK{"CAT AND SPI CONNECTION CONFIGURATION"};
inline constexpr Section MACROS{
    "CAT INITIALIZATION MACROS",
    "# CAT command strings sent one after another when the application opens, useful to\n"
    "# force the transceiver's initial state (spectrum modes, span and so on).\n"};
inline constexpr Section UI{"USER INTERFACE (UI) CONFIGURATION"};
inline constexpr Section DSP{"DIGITAL SIGNAL PROCESSING CONFIGURATION"};
inline constexpr Section SPECTRUM{"TOP SPECTRUM COLORS AND RANGES"};
inline constexpr Section WATERFALL{"MAIN WATERFALL (RF) COLORS AND RANGES"};
inline constexpr Section AF_WATERFALL{"AUDIO WATERFALL (AF) COLORS AND RANGES"};
inline constexpr Section QUICK_MEMORIES{"QUICK MEMORIES"};
}  // namespace section

// Required: an absent key makes the whole text unusable. Optional: an absent key keeps the default.
enum class Presence : uint8_t { Required, Optional };

// Spaced: an empty line above the key's comment. Joined: the comment follows the previous key's line.
enum class Spacing : uint8_t { Spaced, Joined };

template <class T>
struct Key {
  std::string_view name;
  T AppSettings::*member;
  Presence presence;
  const Section* section;
  std::string_view comment;  // the template's lines above the key, each ended by "\n"
  Spacing spacing = Spacing::Spaced;
  std::string_view when_missing = {};  // a text key's value when absent, where that is not the default
  std::span<const std::string_view> item_comments = {};  // the template's comment after each list item
};

// The member type comes from the member pointer.
template <class T, class... Rest>
Key(std::string_view, T AppSettings::*, Rest...) -> Key<T>;

inline constexpr std::array<std::string_view, 6> PALETTE_COLOUR_NAMES{
    "Black (minimum signal)", "Blue", "Cyan", "Green", "Yellow", "Red (maximum signal)"};

inline constexpr std::tuple KEYS = [] {
  using enum Presence;
  using enum Spacing;
  using namespace section;
  return std::tuple{
      Key{"iaru_region", &AppSettings::iaru_region, Optional, &GENERAL,
          "# IARU region: 1 = Europe/Africa, 2 = Americas, 3 = Oceania/Asia\n"},
      Key{"console_level", &AppSettings::console_level, Optional, &GENERAL,
          "# Log level of the integrated console: TRACE, DEBUG, INFO, WARN or ERROR\n"},
      Key{"cat1_port", &AppSettings::cat1_port, Required, &LINK,
          "# Main CAT serial port (the radio's Enhanced COM port): /dev/ttyUSBx on Linux, COMx on Windows\n"},
      Key{"cat1_baudrate", &AppSettings::cat1_baudrate, Required, &LINK,
          "# Baud rate of the main CAT port; it must match the transceiver's setting\n"},
      Key{"cat2_port", &AppSettings::cat2_port, Required, &LINK,
          "# Secondary serial port for CW/FSK/PTT (the radio's Standard COM port)\n"},
      Key{"cat2_baudrate", &AppSettings::cat2_baudrate, Required, &LINK,
          "# Baud rate of the secondary port, usually 4800\n"},
      Key{"spi_description", &AppSettings::spi_description, Required, &LINK,
          "# USB description of the FT4222 SPI chip that delivers the waterfall and spectrum data\n"},
      Key{"cat1_poll_ms", &AppSettings::cat1_poll_ms, Required, &LINK,
          "# Wait in milliseconds between read requests on the main CAT port\n"},
      Key{"cat_init_delay_ms", &AppSettings::cat_init_delay_ms, Optional, &MACROS,
          "# Wait in milliseconds between macros when connecting to the transceiver\n"},
      // Absent, the first macro leaves out the template's "EX0301261;".
      Key{"cat_init_macro_1", &AppSettings::cat_init_macro_1, Optional, &MACROS,
          "# Macro 1: initialisation of general values\n", Spaced,
          "SS0640000;SS0560000;SS04+00.0;SS0010000;"},
      Key{"cat_init_macro_2", &AppSettings::cat_init_macro_2, Optional, &MACROS,
          "# Macro 2: read the levels (LEVELS)\n", Joined},
      Key{"cat_init_macro_3", &AppSettings::cat_init_macro_3, Optional, &MACROS,
          "# Macro 3: read the DSP settings\n", Joined},
      Key{"cat_init_macro_4", &AppSettings::cat_init_macro_4, Optional, &MACROS, "# Macro 4\n", Joined},
      Key{"cat_init_macro_5", &AppSettings::cat_init_macro_5, Optional, &MACROS, "# Macro 5\n", Joined},
      Key{"ui_target_fps", &AppSettings::ui_target_fps, Required, &UI,
          "# Frame-rate limit for drawing; 15 is a good balance for the processor\n"},
      Key{"ui_spectrum_ratio", &AppSettings::ui_spectrum_ratio, Required, &UI,
          "# Share of the height (0.0 to 1.0) taken by the spectrum; the rest goes to the waterfall\n"},
      Key{"ui_band_format", &AppSettings::ui_band_format, Required, &UI,
          "# Format of the band labels: \"meters\" (as \"40m\") or \"mhz\" (as \"7MHz\")\n"},
      Key{"dsp_attack_speed", &AppSettings::dsp_attack_speed, Required, &DSP,
          "# Attack speed of the spectrum smoothing; higher reacts faster to peaks\n"},
      Key{"dsp_decay_speed", &AppSettings::dsp_decay_speed, Required, &DSP,
          "# Decay speed of the spectrum smoothing; lower falls more slowly\n"},
      Key{"dsp_visual_squelch", &AppSettings::dsp_visual_squelch, Required, &DSP,
          "# Visual squelch: signals below it are not drawn, to hide the noise (0.0 to 1.0)\n"},
      Key{"dsp_crop_start", &AppSettings::dsp_crop_start, Required, &DSP,
          "# Starting index for cropping the raw radio data and hiding noisy edges (0 to 852)\n"},
      Key{"dsp_crop_end", &AppSettings::dsp_crop_end, Required, &DSP,
          "# Ending index for cropping the raw radio data (0 to 852)\n"},
      Key{"spectrum_vmin", &AppSettings::spectrum_vmin, Required, &SPECTRUM,
          "# Minimum intensity of the top spectrum\n"},
      Key{"spectrum_vmax", &AppSettings::spectrum_vmax, Required, &SPECTRUM,
          "# Maximum intensity of the top spectrum\n"},
      Key{"spectrum_line_hex", &AppSettings::spectrum_line_hex, Required, &SPECTRUM,
          "# Outline colour of the spectrum in hexadecimal (green)\n"},
      Key{"spectrum_fill_hex", &AppSettings::spectrum_fill_hex, Required, &SPECTRUM,
          "# Fill colour under the spectrum in hexadecimal, with alpha\n"},
      Key{"waterfall_vmin", &AppSettings::waterfall_vmin, Required, &WATERFALL,
          "# Minimum intensity in the RF waterfall\n"},
      Key{"waterfall_vmax", &AppSettings::waterfall_vmax, Required, &WATERFALL,
          "# Maximum intensity in the RF waterfall\n"},
      Key{"waterfall_palette_hex", &AppSettings::waterfall_palette_hex, Required, &WATERFALL,
          "# Colour palette of the waterfall, from minimum to maximum intensity\n", Spaced, "",
          PALETTE_COLOUR_NAMES},
      Key{"af_waterfall_vmin", &AppSettings::af_waterfall_vmin, Required, &AF_WATERFALL,
          "# Minimum intensity in the audio waterfall\n"},
      Key{"af_waterfall_vmax", &AppSettings::af_waterfall_vmax, Required, &AF_WATERFALL,
          "# Maximum intensity in the audio waterfall\n"},
      Key{"quick_memories", &AppSettings::quick_memories, Optional, &QUICK_MEMORIES,
          "# The ten quick memories are stored here (1 to 5 for VFO A, 6 to 10 for VFO B).\n"
          "# Empty ones do not appear; they are written automatically when stored in the application.\n"
          "# Example of one saved entry:\n"
          "# [[quick_memories]]\n"
          "# position = 1\n"
          "# frequency = 7100000\n"
          "# mode = \"LSB\"\n"
          "\n"},
  };
}();

// Calls `visit` with every key of KEYS, in file order.
template <class Visit>
void for_each_key(Visit&& visit) {
  std::apply([&](const auto&... key) { (visit(key), ...); }, KEYS);
}

}  // namespace rigpanel::settings
