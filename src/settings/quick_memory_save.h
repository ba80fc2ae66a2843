#pragma once
// Writing the quick memories back into "config.toml" while the program runs.

#include <filesystem>

#include "settings/settings.h"

namespace rigpanel::settings {

// Sets quick_memories in `config` to `settings.quick_memories`:
// - a file that holds usable settings is edited in place of that one value, all else byte for byte;
// - no file at all: the whole record is written in the plain form;
// - anything else (unreadable, not TOML, not usable settings, a failed write) leaves the file as it
//   is and says why in the outcome's warning.
// Blocks for one read and one write; call it on an operator action, not every frame.
SaveOutcome save_quick_memories(const std::filesystem::path& config, const AppSettings& settings);

}  // namespace rigpanel::settings
