#include <dirent.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include <fmt/format.h>

#include "app/utf8.h"
#include "ui/tabs/memory/tab.h"

namespace rigpanel::ui::tabs::memory {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

MemoryFolder probe_memory_folder(const std::filesystem::path& base) {
  MemoryFolder result;
  for (const char* candidate : MEMORY_FOLDERS) {
    // opendir, not a stat: "opens as a directory" is the test, so an unreadable folder is passed over.
    std::unique_ptr<DIR, DirCloser> dir(opendir((base / candidate).c_str()));
    if (!dir) continue;
    result.folder = candidate;
    while (true) {
      errno = 0;
      dirent* entry = readdir(dir.get());
      if (!entry) break;  // the end, or a read error: keep what was read
      std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (!is_valid_utf8(name) || !name.ends_with(".json")) continue;
      result.files.emplace_back(name);
    }
    std::sort(result.files.begin(), result.files.end());  // std::string compares bytes as unsigned
    return result;
  }
  return result;
}

std::vector<Json> MemoryTab::load_listed_file(std::size_t index) const {
  return read_memory_file(base / fmt::format("{}/{}", folder, files[index]));
}

MemoryTab make_memory_tab(const std::filesystem::path& base) {
  MemoryFolder found = probe_memory_folder(base);
  MemoryTab tab;
  tab.base = base;
  tab.folder = std::move(found.folder);
  tab.files = std::move(found.files);
  if (!tab.files.empty()) tab.rows = tab.load_listed_file(0);
  return tab;
}

}  // namespace rigpanel::ui::tabs::memory
