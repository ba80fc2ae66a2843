// Strict mapping of TOML values onto AppSettings: integer keys take TOML integers in their type's
// range only (toml++'s value<T>() would silently turn 15.0 into 15), float keys take floats or
// integers, text keys strings only. The first problem found makes the whole text unusable.

#include <cfloat>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "settings/toml_document.h"

namespace rigpanel::settings {
namespace {

enum class Presence { Required, Optional };

SettingsError located(const toml::node& node, std::string message) {
  const auto& begin = node.source().begin;
  return SettingsError{std::move(message), begin.line, begin.column};
}

// A double outside float's range is UB to cast; round the way the FPU would and saturate to inf.
float to_f32(double value) {
  constexpr double max = FLT_MAX;
  constexpr double half_ulp = 0x1p103;  // half the spacing of floats just below FLT_MAX
  if (std::fabs(value) > max) {
    const double limit = std::fabs(value) < max + half_ulp ? max : std::numeric_limits<double>::infinity();
    return static_cast<float>(std::copysign(limit, value));
  }
  return static_cast<float>(value);
}

template <typename T>
std::optional<SettingsError> read_unsigned(const toml::node& node, std::string_view what, T& out) {
  const auto* integer = node.as_integer();
  const uint64_t max = std::numeric_limits<T>::max();
  if (integer == nullptr) {
    return located(node, fmt::format("{} must be an integer", what));
  }
  const int64_t value = integer->get();
  if (value < 0 || static_cast<uint64_t>(value) > max) {
    return located(node, fmt::format("{} must be an integer from 0 to {}", what, max));
  }
  out = static_cast<T>(value);
  return std::nullopt;
}

std::optional<SettingsError> read_string(const toml::node& node, std::string_view what, std::string& out) {
  const auto* text = node.as_string();
  if (text == nullptr) {
    return located(node, fmt::format("{} must be a string", what));
  }
  out = text->get();
  return std::nullopt;
}

// One quick memory: a table with the three keys (others ignored) or an array read by position.
std::optional<SettingsError> read_quick_memory(const toml::node& node, size_t index, QuickMemory& out) {
  const std::string name = fmt::format("quick memory {}", index + 1);
  if (const auto* table = node.as_table()) {
    const std::string_view keys[] = {"position", "frequency", "mode"};
    for (const auto key : keys) {
      if (table->get(key) == nullptr) {
        return located(node, fmt::format("{} has no \"{}\"", name, key));
      }
    }
    if (auto error = read_unsigned(*table->get("position"), name + " \"position\"", out.position)) {
      return error;
    }
    if (auto error = read_unsigned(*table->get("frequency"), name + " \"frequency\"", out.frequency)) {
      return error;
    }
    return read_string(*table->get("mode"), name + " \"mode\"", out.mode);
  }
  if (const auto* array = node.as_array()) {
    if (array->size() < 3) {
      return located(node, fmt::format("{} must hold position, frequency and mode", name));
    }
    if (auto error = read_unsigned(*array->get(0), name + " position", out.position)) {
      return error;
    }
    if (auto error = read_unsigned(*array->get(1), name + " frequency", out.frequency)) {
      return error;
    }
    return read_string(*array->get(2), name + " mode", out.mode);
  }
  return located(node, fmt::format("{} must be a table or an array", name));
}

// Walks the record's keys in file order; the first problem sticks and later reads do nothing.
class FieldReader {
 public:
  explicit FieldReader(const toml::table& root) : root_(root) {}

  template <typename T>
  void unsigned_key(std::string_view key, T& out, Presence presence) {
    if (const auto* node = find(key, presence)) {
      keep(read_unsigned(*node, quoted(key), out));
    }
  }

  void float_key(std::string_view key, float& out) {
    const auto* node = find(key, Presence::Required);
    if (node == nullptr) {
      return;
    }
    if (const auto* real = node->as_floating_point()) {
      out = to_f32(real->get());
    } else if (const auto* integer = node->as_integer()) {
      // Straight to float: going through double would round twice and can miss the nearest float.
      out = static_cast<float>(integer->get());
    } else {
      keep(located(*node, fmt::format("{} must be a number", quoted(key))));
    }
  }

  void string_key(std::string_view key, std::string& out, Presence presence) {
    if (const auto* node = find(key, presence)) {
      keep(read_string(*node, quoted(key), out));
    }
  }

  void string_list_key(std::string_view key, std::vector<std::string>& out) {
    const auto* node = find(key, Presence::Required);
    if (node == nullptr) {
      return;
    }
    const auto* array = node->as_array();
    if (array == nullptr) {
      keep(located(*node, fmt::format("{} must be an array of strings", quoted(key))));
      return;
    }
    out.clear();
    for (const auto& element : *array) {
      const auto* text = element.as_string();
      if (text == nullptr) {
        keep(located(element, fmt::format("{} must hold strings only", quoted(key))));
        return;
      }
      out.push_back(text->get());
    }
  }

  void quick_memories_key(std::string_view key, std::vector<QuickMemory>& out) {
    const auto* node = find(key, Presence::Optional);
    if (node == nullptr) {
      return;
    }
    const auto* array = node->as_array();
    if (array == nullptr) {
      keep(located(*node, fmt::format("{} must be an array", quoted(key))));
      return;
    }
    out.clear();
    for (size_t i = 0; i < array->size() && !error_; ++i) {
      keep(read_quick_memory(*array->get(i), i, out.emplace_back()));
    }
  }

  std::optional<SettingsError> error() && { return std::move(error_); }

 private:
  static std::string quoted(std::string_view key) { return fmt::format("\"{}\"", key); }

  // The node for `key`, or null when there is nothing to read (absent, or an earlier error).
  const toml::node* find(std::string_view key, Presence presence) {
    if (error_) {
      return nullptr;
    }
    const auto* node = root_.get(key);
    if (node == nullptr && presence == Presence::Required) {
      error_ = SettingsError{fmt::format("required key {} is missing", quoted(key))};
    }
    return node;
  }

  void keep(std::optional<SettingsError> error) {
    if (error && !error_) {
      error_ = std::move(error);
    }
  }

  const toml::table& root_;
  std::optional<SettingsError> error_;
};

}  // namespace

std::string SettingsError::describe() const {
  if (line == 0) {
    return message;
  }
  return fmt::format("line {}, column {}: {}", line, column, message);
}

std::variant<toml::table, SettingsError> parse_toml(std::string_view text) {
  try {
    return toml::parse(text);
  } catch (const toml::parse_error& error) {
    const auto& begin = error.source().begin;
    return SettingsError{std::string(error.description()), begin.line, begin.column};
  }
}

DeserializeResult settings_from_toml(const toml::table& root) {
  // The values a key takes when absent differ from the template only for cat_init_macro_1.
  AppSettings s;
  s.cat_init_macro_1 = "SS0640000;SS0560000;SS04+00.0;SS0010000;";
  s.cat_init_macro_4.clear();
  s.cat_init_macro_5.clear();
  s.quick_memories.clear();

  FieldReader r(root);
  r.unsigned_key("iaru_region", s.iaru_region, Presence::Optional);
  r.string_key("console_level", s.console_level, Presence::Optional);
  r.string_key("cat1_port", s.cat1_port, Presence::Required);
  r.unsigned_key("cat1_baudrate", s.cat1_baudrate, Presence::Required);
  r.string_key("cat2_port", s.cat2_port, Presence::Required);
  r.unsigned_key("cat2_baudrate", s.cat2_baudrate, Presence::Required);
  r.string_key("spi_description", s.spi_description, Presence::Required);
  r.unsigned_key("cat1_poll_ms", s.cat1_poll_ms, Presence::Required);
  r.unsigned_key("cat_init_delay_ms", s.cat_init_delay_ms, Presence::Optional);
  r.string_key("cat_init_macro_1", s.cat_init_macro_1, Presence::Optional);
  r.string_key("cat_init_macro_2", s.cat_init_macro_2, Presence::Optional);
  r.string_key("cat_init_macro_3", s.cat_init_macro_3, Presence::Optional);
  r.string_key("cat_init_macro_4", s.cat_init_macro_4, Presence::Optional);
  r.string_key("cat_init_macro_5", s.cat_init_macro_5, Presence::Optional);
  r.unsigned_key("ui_target_fps", s.ui_target_fps, Presence::Required);
  r.float_key("ui_spectrum_ratio", s.ui_spectrum_ratio);
  r.string_key("ui_band_format", s.ui_band_format, Presence::Required);
  r.float_key("dsp_attack_speed", s.dsp_attack_speed);
  r.float_key("dsp_decay_speed", s.dsp_decay_speed);
  r.float_key("dsp_visual_squelch", s.dsp_visual_squelch);
  r.unsigned_key("dsp_crop_start", s.dsp_crop_start, Presence::Required);
  r.unsigned_key("dsp_crop_end", s.dsp_crop_end, Presence::Required);
  r.float_key("spectrum_vmin", s.spectrum_vmin);
  r.float_key("spectrum_vmax", s.spectrum_vmax);
  r.string_key("spectrum_line_hex", s.spectrum_line_hex, Presence::Required);
  r.string_key("spectrum_fill_hex", s.spectrum_fill_hex, Presence::Required);
  r.float_key("waterfall_vmin", s.waterfall_vmin);
  r.float_key("waterfall_vmax", s.waterfall_vmax);
  r.string_list_key("waterfall_palette_hex", s.waterfall_palette_hex);
  r.float_key("af_waterfall_vmin", s.af_waterfall_vmin);
  r.float_key("af_waterfall_vmax", s.af_waterfall_vmax);
  r.quick_memories_key("quick_memories", s.quick_memories);

  if (auto error = std::move(r).error()) {
    return std::move(*error);
  }
  return s;
}

DeserializeResult AppSettings::deserialize(std::string_view text) {
  auto parsed = parse_toml(text);
  if (auto* error = std::get_if<SettingsError>(&parsed)) {
    return std::move(*error);
  }
  return settings_from_toml(std::get<toml::table>(parsed));
}

}  // namespace rigpanel::settings
