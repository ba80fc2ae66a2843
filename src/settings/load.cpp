// Start-up read of "config.toml". A missing file gets the template; an existing file that cannot be
// used is never touched (the operator's text is worth more than our defaults) and the reason is
// handed back for a warning once the log sink exists.

#include <stdexcept>

#include <fmt/format.h>

#include "settings/config_file.h"
#include "settings/settings.h"

namespace rigpanel::settings {
namespace {

AppSettings template_settings() {
  auto parsed = AppSettings::deserialize(DEFAULT_CONFIG);
  if (!parsed) {
    throw std::runtime_error("Failed to parse default config.toml");
  }
  return std::move(parsed).value();
}

LoadOutcome unusable(const std::filesystem::path& config, std::string_view why) {
  return LoadOutcome{template_settings(),
                     fmt::format("{} is not usable ({}); using the built-in settings", config.string(), why)};
}

}  // namespace

LoadOutcome load_settings(const std::filesystem::path& config) {
  const FileText file = read_config_file(config);
  switch (file.status) {
    case FileStatus::Missing:
      // No message either way: a first start in a folder we may not write to is normal.
      write_file_atomically(resolve_symlinks(config), DEFAULT_CONFIG, WriteMode::CreateNew);
      return LoadOutcome{template_settings(), std::nullopt};
    case FileStatus::Failed:
      return unusable(config, fmt::format("cannot be read: {}", file.error));
    case FileStatus::Ok:
      break;
  }
  auto parsed = AppSettings::deserialize(file.text);
  if (!parsed) {
    return unusable(config, parsed.error().describe());
  }
  return LoadOutcome{std::move(parsed).value(), std::nullopt};
}

AppSettings AppSettings::load() { return load_settings("config.toml").settings; }

}  // namespace rigpanel::settings
