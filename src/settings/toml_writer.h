#pragma once
// The TOML texts this program writes itself: the one-line quick-memory value of the edited file and
// the plain form of the whole record. toml++'s own writer reorders keys and changes quoting, so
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

// [{ position = 1, frequency = 7100000, mode = "LSB" }, { ... }], or [] for an empty list.
std::string quick_memories_inline_value(const std::vector<QuickMemory>& memories);

// waterfall_palette_hex = ["#000000", "#0000CC"]
std::string serialize_palette_field(const std::vector<std::string>& palette);

// "quick_memories = []" for an empty list, else one "[[quick_memories]]" table per memory, each
// introduced by an empty line.
std::string serialize_quick_memories_field(const std::vector<QuickMemory>& memories);

// The whole record, one line per key in the file's key order, no comments; the quick-memory
// tables come last.
std::string serialize_fallback(const AppSettings& settings);

}  // namespace rigpanel::settings
