#include "settings/toml_writer.h"

#include <concepts>

#include <fmt/format.h>

#include "app/utf8.h"
#include "settings/keys.h"

namespace rigpanel::settings {
namespace {

// Whole numbers get ".0", so that the text reads back as a float.
std::string with_decimal_point(std::string text) {
  if (text.find_first_not_of("-0123456789") == std::string::npos) {
    text += ".0";
  }
  return text;
}

// One key of the plain form, by the kind of its member.
std::string plain_field(std::string_view key, std::unsigned_integral auto value) {
  return toml_field(key, fmt::format("{}", value));
}
std::string plain_field(std::string_view key, float value) { return toml_field(key, toml_float(value)); }
std::string plain_field(std::string_view key, const std::string& value) {
  return toml_field(key, toml_string(value));
}

std::string plain_field(std::string_view key, const std::vector<std::string>& list) {
  std::string value = "[";
  for (size_t i = 0; i < list.size(); ++i) {
    value += i == 0 ? "" : ", ";
    value += toml_string(list[i]);
  }
  value += ']';
  return toml_field(key, value);
}

// An empty list as "key = []", else one table per memory, each introduced by an empty line.
std::string plain_field(std::string_view key, const std::vector<QuickMemory>& memories) {
  if (memories.empty()) {
    return toml_field(key, "[]");
  }
  std::string out;
  for (const auto& memory : memories) {
    out += fmt::format("\n[[{}]]\nposition = {}\nfrequency = {}\nmode = {}\n", key, memory.position,
                       memory.frequency, toml_string(memory.mode));
  }
  return out;
}

}  // namespace

std::string toml_field(std::string_view key, std::string_view value) {
  std::string out;
  out.reserve(key.size() + value.size() + 4);
  out += key;
  out += " = ";
  out += value;
  out += '\n';
  return out;
}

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
  return with_decimal_point(fmt::format("{}", static_cast<double>(value)));
}

std::string toml_float_short(float value) { return with_decimal_point(fmt::format("{}", value)); }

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

std::string serialize_fallback(const AppSettings& settings) {
  std::string out;
  for_each_key([&](const auto& key) { out += plain_field(key.name, settings.*key.member); });
  return out;
}

}  // namespace rigpanel::settings
