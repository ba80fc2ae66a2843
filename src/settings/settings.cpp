// Strict mapping of TOML values onto AppSettings: integer keys take TOML integers in their type's
// range only (toml++'s value<T>() would silently turn 15.0 into 15), float keys take floats or
// integers, text keys strings only. The first problem found makes the whole text unusable.

#include <cfloat>
#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

#include <fmt/format.h>

#include "settings/keys.h"
#include "settings/toml_document.h"

namespace rigpanel::settings {
namespace {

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

  void float_key(std::string_view key, float& out, Presence presence) {
    const auto* node = find(key, presence);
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

  void string_list_key(std::string_view key, std::vector<std::string>& out, Presence presence) {
    const auto* node = find(key, presence);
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

  void quick_memories_key(std::string_view key, std::vector<QuickMemory>& out, Presence presence) {
    const auto* node = find(key, presence);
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

  // One key of the table, read by the kind of its member.
  template <class T>
  void read(const Key<T>& key, AppSettings& settings) {
    T& out = settings.*key.member;
    if constexpr (std::same_as<T, std::string>) {
      if (!key.when_missing.empty()) {
        out = key.when_missing;
      }
      string_key(key.name, out, key.presence);
    } else if constexpr (std::same_as<T, float>) {
      float_key(key.name, out, key.presence);
    } else if constexpr (std::unsigned_integral<T>) {
      unsigned_key(key.name, out, key.presence);
    } else if constexpr (std::same_as<T, std::vector<std::string>>) {
      string_list_key(key.name, out, key.presence);
    } else {
      static_assert(std::same_as<T, std::vector<QuickMemory>>, "a key of a kind the reader does not know");
      quick_memories_key(key.name, out, key.presence);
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
  // An absent optional key keeps the record's default, the template's value, unless its row says otherwise.
  AppSettings s;
  FieldReader r(root);
  for_each_key([&](const auto& key) { r.read(key, s); });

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
