#pragma once
// The toml++ side of the settings module: parsing with located errors and the mapping of a parsed
// document onto AppSettings. Internal to src/settings.

#include <string_view>
#include <variant>

#include <toml++/toml.h>

#include "settings/settings.h"

namespace rigpanel::settings {

// Parses TOML text; invalid UTF-8, a syntax error or a key given twice gives a located error.
std::variant<toml::table, SettingsError> parse_toml(std::string_view text);

// Maps a parsed document onto the record with the file format's strict typing.
DeserializeResult settings_from_toml(const toml::table& root);

}  // namespace rigpanel::settings
