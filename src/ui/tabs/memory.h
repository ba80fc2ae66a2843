#pragma once
// State of the MEMORY tab and the probe that finds the memory folder at start.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rigpanel::ui::tabs::memory {

// One row of a memory file.
struct MemoryRow {
  std::uint64_t freq = 0;
  std::string mode;
  std::string name;
};

struct MemoryTab {
  std::string folder;               // the memory folder as found ("" when none opened)
  std::vector<std::string> files;   // its ".json" names, sorted by bytes
  std::vector<MemoryRow> rows;      // rows of the selected file
  std::string search;
  std::string sort_column = "freq";
  std::size_t selected_file = 0;
  std::size_t page = 0;
  bool ascending = true;
};

// Folders tried in order, relative to the base directory; the first that opens as a directory wins,
// even when it holds no memory file.
inline constexpr const char* MEMORY_FOLDERS[] = {"dist/memory", "memory", "../dist/memory", "../memory"};

struct MemoryFolder {
  std::string folder;
  std::vector<std::string> files;
};

// Finds the memory folder under `base` and lists its names that end in ".json" (exact case, kind of
// entry ignored, names that are not UTF-8 skipped), sorted by bytes. A read error ends the listing
// with what was read so far. `folder` is given as tried ("memory"), not joined with `base`.
MemoryFolder probe_memory_folder(const std::filesystem::path& base);

// Reads one memory file's rows. Row loading is not in this build yet: it yields no rows.
std::vector<MemoryRow> load_memory_rows(const std::filesystem::path& path);

// The tab as construction leaves it: the probe under `base`, the first file's rows loaded.
MemoryTab make_memory_tab(const std::filesystem::path& base);

}  // namespace rigpanel::ui::tabs::memory
