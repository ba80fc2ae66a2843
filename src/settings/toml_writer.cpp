#include "settings/toml_writer.h"

#include <fmt/format.h>

#include "app/utf8.h"

namespace rigpanel::settings {
namespace {

void append_field(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += " = ";
  out += value;
  out += '\n';
}

}  // namespace

std::string toml_string(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.front());
    const size_t length = decode_utf8(text).length;
    if (length == 0) {
      // One U+FFFD for every bad byte; the CAT reader writes one for each broken sequence instead.
      out += "\uFFFD";
      text.remove_prefix(1);
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += fmt::format("\\u{:04X}", c);
        } else {
          out.append(text.substr(0, length));
        }
    }
    text.remove_prefix(length);
  }
  out += '"';
  return out;
}

std::string toml_float(float value) {
  // Widening first is what makes 0.3f come out as 0.30000001192092896.
  std::string text = fmt::format("{}", static_cast<double>(value));
  if (text.find_first_not_of("-0123456789") == std::string::npos) {
    text += ".0";
  }
  return text;
}

std::string quick_memories_inline_value(const std::vector<QuickMemory>& memories) {
  std::string out = "[";
  for (size_t i = 0; i < memories.size(); ++i) {
    const auto& memory = memories[i];
    out += fmt::format("{}{{ position = {}, frequency = {}, mode = {} }}", i == 0 ? "" : ", ",
                       memory.position, memory.frequency, toml_string(memory.mode));
  }
  out += ']';
  return out;
}

std::string serialize_palette_field(const std::vector<std::string>& palette) {
  std::string value = "[";
  for (size_t i = 0; i < palette.size(); ++i) {
    value += i == 0 ? "" : ", ";
    value += toml_string(palette[i]);
  }
  value += ']';
  std::string out;
  append_field(out, "waterfall_palette_hex", value);
  return out;
}

std::string serialize_quick_memories_field(const std::vector<QuickMemory>& memories) {
  if (memories.empty()) {
    return "quick_memories = []\n";
  }
  std::string out;
  for (const auto& memory : memories) {
    out += fmt::format("\n[[quick_memories]]\nposition = {}\nfrequency = {}\nmode = {}\n", memory.position,
                       memory.frequency, toml_string(memory.mode));
  }
  return out;
}

std::string serialize_fallback(const AppSettings& s) {
  std::string out;
  const auto integer = [&](std::string_view key, uint64_t value) { append_field(out, key, fmt::format("{}", value)); };
  const auto text = [&](std::string_view key, std::string_view value) { append_field(out, key, toml_string(value)); };
  const auto real = [&](std::string_view key, float value) { append_field(out, key, toml_float(value)); };

  integer("iaru_region", s.iaru_region);
  text("console_level", s.console_level);
  text("cat1_port", s.cat1_port);
  integer("cat1_baudrate", s.cat1_baudrate);
  text("cat2_port", s.cat2_port);
  integer("cat2_baudrate", s.cat2_baudrate);
  text("spi_description", s.spi_description);
  integer("cat1_poll_ms", s.cat1_poll_ms);
  integer("cat_init_delay_ms", s.cat_init_delay_ms);
  text("cat_init_macro_1", s.cat_init_macro_1);
  text("cat_init_macro_2", s.cat_init_macro_2);
  text("cat_init_macro_3", s.cat_init_macro_3);
  text("cat_init_macro_4", s.cat_init_macro_4);
  text("cat_init_macro_5", s.cat_init_macro_5);
  integer("ui_target_fps", s.ui_target_fps);
  real("ui_spectrum_ratio", s.ui_spectrum_ratio);
  text("ui_band_format", s.ui_band_format);
  real("dsp_attack_speed", s.dsp_attack_speed);
  real("dsp_decay_speed", s.dsp_decay_speed);
  real("dsp_visual_squelch", s.dsp_visual_squelch);
  integer("dsp_crop_start", s.dsp_crop_start);
  integer("dsp_crop_end", s.dsp_crop_end);
  real("spectrum_vmin", s.spectrum_vmin);
  real("spectrum_vmax", s.spectrum_vmax);
  text("spectrum_line_hex", s.spectrum_line_hex);
  text("spectrum_fill_hex", s.spectrum_fill_hex);
  real("waterfall_vmin", s.waterfall_vmin);
  real("waterfall_vmax", s.waterfall_vmax);
  out += serialize_palette_field(s.waterfall_palette_hex);
  real("af_waterfall_vmin", s.af_waterfall_vmin);
  real("af_waterfall_vmax", s.af_waterfall_vmax);
  out += serialize_quick_memories_field(s.quick_memories);
  return out;
}

}  // namespace rigpanel::settings
