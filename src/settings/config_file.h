#pragma once
// "config.toml" on disk: read only as a regular file of bounded size.

#include <cstddef>
#include <filesystem>

#include "app/file_io.h"

namespace rigpanel::settings {

// Far above any real settings file; a larger one is refused rather than read into memory.
inline constexpr std::size_t MAX_CONFIG_BYTES = 4 * 1024 * 1024;

inline FileText read_config_file(const std::filesystem::path& path) {
  return read_regular_file(path, MAX_CONFIG_BYTES);
}

}  // namespace rigpanel::settings
