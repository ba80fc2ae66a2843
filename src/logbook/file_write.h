#pragma once
#include <filesystem>
#include <string_view>

namespace rigpanel::logbook {

// Replaces file with text through a temporary file beside it and a rename, so a failed write leaves
// the previous file whole. A symbolic link is followed and its target replaced. A name that is no
// regular file (a FIFO, a device, a folder) is refused without being opened. A new file gets mode
// 0666 less the umask, a replaced one keeps its mode. True only when the whole text is in place.
bool write_whole_file(const std::filesystem::path& file, std::string_view text);

}  // namespace rigpanel::logbook
