#pragma once
// The MEMORY tab: the memory folder found at start, the file shown, its rows as a searchable,
// sortable table of MEMORY_PAGE_SIZE rows a page, and the recall of a row into the active VFO.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/channel.h"
#include "cat/commands.h"
#include "ui/tabs/memory/file.h"

namespace rigpanel::ui {
class Fonts;
}

namespace rigpanel::ui::tabs::memory {

inline constexpr std::size_t MEMORY_PAGE_SIZE = 25;

// The rows that pass the search, in display order, with the inputs they were computed from, so a
// frame in which none of them changed costs nothing however long the file is.
struct MemoryView {
  bool valid = false;
  std::string search;
  std::string sort_column;
  bool ascending = true;
  std::uint64_t rows_version = 0;
  const Json* rows_data = nullptr;
  std::size_t rows_size = 0;
  std::vector<std::size_t> positions;  // into MemoryTab::rows
};

// Every row's values as the search reads them (lower case, each followed by a NUL byte), built once
// for the rows they were read from, so a changed search only looks through text.
struct MemorySearchTexts {
  bool valid = false;
  std::uint64_t rows_version = 0;
  const Json* rows_data = nullptr;
  std::size_t rows_size = 0;
  std::string text;
  std::vector<std::size_t> ends;  // per row, where its values end in `text`
};

struct MemoryTab {
  std::filesystem::path base;       // what `folder` is relative to (the working directory)
  std::string folder;               // the memory folder as found ("" when none opened)
  std::vector<std::string> files;   // its ".json" names, sorted by bytes
  std::vector<Json> rows;           // the elements of the selected file's array
  std::string search;
  std::string sort_column = "freq";  // "freq", "mode", "name"; empty: file order
  std::size_t selected_file = 0;
  std::size_t page = 0;
  bool ascending = true;

  // Bump whenever `rows` changes: a replaced vector may reuse the old one's address and size.
  std::uint64_t rows_version = 0;
  MemoryView view;
  MemorySearchTexts search_texts;

  // The rows of files[index] in the folder; empty on every failure, which is not reported.
  [[nodiscard]] std::vector<Json> load_listed_file(std::size_t index) const;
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

// The tab as construction leaves it: the probe under `base`, the first file's rows loaded.
MemoryTab make_memory_tab(const std::filesystem::path& base);

// ---- Rules of the table, without ImGui ----------------------------------------------------------

// Positions of the rows that match tab.search, stably sorted by the sort column; recomputed only
// when the search, the sort or the rows changed since the last call.
const std::vector<std::size_t>& memory_view(MemoryTab& tab);

// The last page for n rows (0 when there are none).
[[nodiscard]] std::size_t memory_last_page(std::size_t n);

// A file's name as the selector shows it: ".json" removed wherever it stands, "_" as a blank, upper
// case ("my_list.json" is "MY LIST"). NONE stands for no file at all.
[[nodiscard]] std::string memory_file_label(std::string_view name);
inline constexpr std::string_view NO_FILE_LABEL = "NONE";

// The frequency as the FREQ column shows it: "." before each group of three digits from the right.
[[nodiscard]] std::string memory_freq_text(std::uint64_t hz);

// What a click on a row sends, in order: the frequency to the active VFO when it is not 0 and fits
// 32 bits, then the mode in upper case when it is not empty. A frequency beyond 32 bits recalls
// nothing at all, rather than tuning to what is left of it.
[[nodiscard]] std::vector<cat::CatCommand> memory_recall_commands(std::uint64_t hz, std::string_view mode,
                                                                 bool vfo_b_selected);

// ---- The tab ------------------------------------------------------------------------------------

// One frame of the tab in the current window. A click on a row waits for room in `cat_command_tx`
// (it gives up at once when the receiver is gone); a newly chosen file is read at the end.
void draw_memory_tab(MemoryTab& tab, bool vfo_b_selected, Sender<cat::CatCommand>& cat_command_tx,
                     const Fonts& fonts);

}  // namespace rigpanel::ui::tabs::memory
