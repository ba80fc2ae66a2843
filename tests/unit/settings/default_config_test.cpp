/*
 * Pins the configuration template that the settings module exposes as DEFAULT_CONFIG to a full
 * copy kept here, so any change to it fails this test: a value, a comment, a blank line, or the
 * newline after the final "quick_memories = []". The copy is a raw string literal, so quotes and
 * hash signs appear exactly as in the written file. Other tests rely on this exact text. Save
 * tests find the last "quick_memories = []" with rfind and rebuild the template from it, and they
 * expect an empty save to give this text back.
 */
#include "settings/settings.h"

#include <string_view>

#include <gtest/gtest.h>

namespace rigpanel::settings {
namespace {

// The template as the first start writes it; a file written from an older build must stay what it is.
constexpr std::string_view PINNED = R"toml(# Rigpanel Configuration File
# Modify these values to adjust the application's behaviour.

# ==========================================
# GENERAL CONFIGURATION
# ==========================================

# IARU region: 1 = Europe/Africa, 2 = Americas, 3 = Oceania/Asia
iaru_region = 1

# Log level of the integrated console: TRACE, DEBUG, INFO, WARN or ERROR
console_level = "INFO"

# ==========================================
# CAT AND SPI CONNECTION CONFIGURATION
# ==========================================

# Main CAT serial port (the radio's Enhanced COM port): /dev/ttyUSBx on Linux, COMx on Windows
cat1_port = "/dev/ttyUSB0"

# Baud rate of the main CAT port; it must match the transceiver's setting
cat1_baudrate = 38400

# Secondary serial port for CW/FSK/PTT (the radio's Standard COM port)
cat2_port = "/dev/ttyUSB1"

# Baud rate of the secondary port, usually 4800
cat2_baudrate = 4800

# USB description of the FT4222 SPI chip that delivers the waterfall and spectrum data
spi_description = "FT4222 A"

# Wait in milliseconds between read requests on the main CAT port
cat1_poll_ms = 15

# ==========================================
# CAT INITIALIZATION MACROS
# ==========================================
# CAT command strings sent one after another when the application opens, useful to
# force the transceiver's initial state (spectrum modes, span and so on).

# Wait in milliseconds between macros when connecting to the transceiver
cat_init_delay_ms = 100

# Macro 1: initialisation of general values
cat_init_macro_1 = "EX0301261;SS0640000;SS0560000;SS04+00.0;SS0010000;"
# Macro 2: read the levels (LEVELS)
cat_init_macro_2 = "AG0;RG0;SQ0;MG;PC;"
# Macro 3: read the DSP settings
cat_init_macro_3 = "RL0;NR0;NA0;NB0;BC0;SH0;GT0;RA0;PA0;"
# Macro 4
cat_init_macro_4 = ""
# Macro 5
cat_init_macro_5 = ""

# ==========================================
# USER INTERFACE (UI) CONFIGURATION
# ==========================================

# Frame-rate limit for drawing; 15 is a good balance for the processor
ui_target_fps = 15

# Share of the height (0.0 to 1.0) taken by the spectrum; the rest goes to the waterfall
ui_spectrum_ratio = 0.3

# Format of the band labels: "meters" (as "40m") or "mhz" (as "7MHz")
ui_band_format = "meters"

# ==========================================
# DIGITAL SIGNAL PROCESSING CONFIGURATION
# ==========================================

# Attack speed of the spectrum smoothing; higher reacts faster to peaks
dsp_attack_speed = 18.0

# Decay speed of the spectrum smoothing; lower falls more slowly
dsp_decay_speed = 2.5

# Visual squelch: signals below it are not drawn, to hide the noise (0.0 to 1.0)
dsp_visual_squelch = 0.02

# Starting index for cropping the raw radio data and hiding noisy edges (0 to 852)
dsp_crop_start = 10

# Ending index for cropping the raw radio data (0 to 852)
dsp_crop_end = 842

# ==========================================
# TOP SPECTRUM COLORS AND RANGES
# ==========================================

# Minimum intensity of the top spectrum
spectrum_vmin = 70.0

# Maximum intensity of the top spectrum
spectrum_vmax = 180.0

# Outline colour of the spectrum in hexadecimal (green)
spectrum_line_hex = "#00FF00"

# Fill colour under the spectrum in hexadecimal, with alpha
spectrum_fill_hex = "#00FF323C"

# ==========================================
# MAIN WATERFALL (RF) COLORS AND RANGES
# ==========================================

# Minimum intensity in the RF waterfall
waterfall_vmin = 70.0

# Maximum intensity in the RF waterfall
waterfall_vmax = 200.0

# Colour palette of the waterfall, from minimum to maximum intensity
waterfall_palette_hex = [
    "#000000", # Black (minimum signal)
    "#0000CC", # Blue
    "#00FFFF", # Cyan
    "#00FF00", # Green
    "#FFFF00", # Yellow
    "#FF0000", # Red (maximum signal)
]

# ==========================================
# AUDIO WATERFALL (AF) COLORS AND RANGES
# ==========================================

# Minimum intensity in the audio waterfall
af_waterfall_vmin = 170.0

# Maximum intensity in the audio waterfall
af_waterfall_vmax = 255.0

# ==========================================
# QUICK MEMORIES
# ==========================================

# The ten quick memories are stored here (1 to 5 for VFO A, 6 to 10 for VFO B).
# Empty ones do not appear; they are written automatically when stored in the application.
# Example of one saved entry:
# [[quick_memories]]
# position = 1
# frequency = 7100000
# mode = "LSB"

quick_memories = []
)toml";

// EXPECT_EQ on two string views compares the length and then every byte, and on failure it prints
// both texts. A deliberate change to the template therefore has to be made here as well. Any
// mismatch in whitespace or line endings counts as a failure, just as a changed value would.
TEST(DefaultConfig, IsPinnedByteForByte) { EXPECT_EQ(DEFAULT_CONFIG, PINNED); }

}  // namespace
}  // namespace rigpanel::settings
