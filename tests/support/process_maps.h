#pragma once
// What this process has mapped, from /proc/self/maps. Header-only, like temp_dir.h, so any test
// program can ask without another library.
#include <fstream>
#include <string>
#include <string_view>

namespace rigpanel::test {

// Whether a file whose path ends with `suffix` is mapped.
inline bool maps_file_ending_with(std::string_view suffix) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.ends_with(suffix)) return true;
  }
  return false;
}

}  // namespace rigpanel::test
