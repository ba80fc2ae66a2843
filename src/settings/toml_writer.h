#pragma once
// The TOML texts this program writes itself: the one-line quick-memory value of the edited file, the
// plain form of the whole record and the values of the template. toml++'s own writer reorders keys and changes quoting, so
// every byte is produced here.

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace rigpanel::settings {

// A TOML basic string with quotes; control characters escaped, invalid UTF-8 replaced by U+FFFD.
std::string toml_string(std::string_view text);

// The shortest text that reads back as the same double, with ".0" added to whole numbers.
std::string toml_float(float value);

// The shortest text that reads back as the same float, with ".0" added to whole numbers: the
// template's spelling (0.3 where toml_float gives 0.30000001192092896).
std::string toml_float_short(float value);

// "key = value" and a line feed.
std::string toml_field(std::string_view key, std::string_view value);

// [{ position = 1, frequency = 7100000, mode = "LSB" }, { ... }], or [] for an empty list.
std::string quick_memories_inline_value(const std::vector<QuickMemory>& memories);

// The whole record, one line per key in the file's key order, no comments; the quick-memory
// tables come last.
std::string serialize_fallback(const AppSettings& settings);

}  // namespace rigpanel::settings
