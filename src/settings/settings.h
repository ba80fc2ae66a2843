#pragma once
// The settings record read from "config.toml", the built-in template and the loader.
// Nothing here logs: what went wrong comes back as text for the caller to log once a sink exists.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rigpanel::settings {

// One stored quick memory; positions 1-5 belong to VFO A, 6-10 to VFO B (not checked here).
struct QuickMemory {
  uint8_t position = 0;
  uint32_t frequency = 0;  // Hz
  std::string mode;

  bool operator==(const QuickMemory&) const = default;
};

// Why a text could not be used as settings; line and column are 1-based, 0 when there is no place.
struct SettingsError {
  std::string message;
  uint32_t line = 0;
  uint32_t column = 0;

  // "line L, column C: message", or the message alone when there is no place.
  std::string describe() const;
};

class DeserializeResult;

// What a quick-memory save did; the caller logs `warning` (set whenever nothing was written).
enum class SaveResult {
  Edited,    // the existing file got the new quick_memories value, all else kept byte for byte
  Created,   // there was no file: the whole record was written in the plain form
  NotSaved,  // the file was left as it is
};

struct SaveOutcome {
  SaveResult result = SaveResult::NotSaved;
  std::optional<std::string> warning;
};

// One field per key of "config.toml"; settings/keys.h names the keys and gives their order. The
// defaults are the template's values: DEFAULT_CONFIG is written from them.
struct AppSettings {
  uint8_t iaru_region = 1;
  std::string console_level = "INFO";
  std::string cat1_port = "/dev/ttyUSB0";
  uint32_t cat1_baudrate = 38400;
  std::string cat2_port = "/dev/ttyUSB1";
  uint32_t cat2_baudrate = 4800;
  std::string spi_description = "FT4222 A";
  uint64_t cat1_poll_ms = 15;
  uint64_t cat_init_delay_ms = 100;
  std::string cat_init_macro_1 = "EX0301261;SS0640000;SS0560000;SS04+00.0;SS0010000;";
  std::string cat_init_macro_2 = "AG0;RG0;SQ0;MG;PC;";
  std::string cat_init_macro_3 = "RL0;NR0;NA0;NB0;BC0;SH0;GT0;RA0;PA0;";
  std::string cat_init_macro_4;
  std::string cat_init_macro_5;
  uint32_t ui_target_fps = 15;
  float ui_spectrum_ratio = 0.3F;
  std::string ui_band_format = "meters";
  float dsp_attack_speed = 18.0F;
  float dsp_decay_speed = 2.5F;
  float dsp_visual_squelch = 0.02F;
  uint64_t dsp_crop_start = 10;
  uint64_t dsp_crop_end = 842;
  float spectrum_vmin = 70.0F;
  float spectrum_vmax = 180.0F;
  std::string spectrum_line_hex = "#00FF00";
  std::string spectrum_fill_hex = "#00FF323C";
  float waterfall_vmin = 70.0F;
  float waterfall_vmax = 200.0F;
  std::vector<std::string> waterfall_palette_hex = {"#000000", "#0000CC", "#00FFFF",
                                                    "#00FF00", "#FFFF00", "#FF0000"};
  float af_waterfall_vmin = 170.0F;
  float af_waterfall_vmax = 255.0F;
  std::vector<QuickMemory> quick_memories;

  bool operator==(const AppSettings&) const = default;

  // Reads "config.toml" in the working directory; never fails from the caller's view (an unusable
  // file gives the built-in values). Throws std::runtime_error only if the template itself is broken.
  static AppSettings load();

  // TOML text to settings, with the strict typing of the file format.
  static DeserializeResult deserialize(std::string_view text);

  // Writes quick_memories back into "config.toml" in the working directory.
  SaveOutcome save_quick_memories() const;
};

// AppSettings or the reason the text is not usable settings.
class DeserializeResult {
 public:
  DeserializeResult(AppSettings settings) : value_(std::move(settings)) {}
  DeserializeResult(SettingsError error) : value_(std::move(error)) {}

  bool has_value() const { return std::holds_alternative<AppSettings>(value_); }
  explicit operator bool() const { return has_value(); }
  const AppSettings& value() const& { return std::get<AppSettings>(value_); }
  AppSettings&& value() && { return std::get<AppSettings>(std::move(value_)); }
  const SettingsError& error() const { return std::get<SettingsError>(value_); }

 private:
  std::variant<AppSettings, SettingsError> value_;
};

// The built-in template: 146 lines, each ended by a line feed. Made from the key table before main
// runs, so no other file's static initialiser may read it.
extern const std::string_view DEFAULT_CONFIG;

struct LoadOutcome {
  AppSettings settings;
  // Set when an existing file could not be used; says why and that built-in values are in use.
  std::optional<std::string> warning;
};

// AppSettings::load for any path; start-up uses it to log the warning once the sink exists.
LoadOutcome load_settings(const std::filesystem::path& config);

}  // namespace rigpanel::settings
