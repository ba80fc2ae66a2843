#pragma once
#include <filesystem>
#include <string_view>

namespace rigpanel::logbook {

// Creates or truncates file (mode 0666 before the umask) and writes all of text; true only when
// every byte was written and the file closed without error.
bool write_whole_file(const std::filesystem::path& file, std::string_view text);

}  // namespace rigpanel::logbook
