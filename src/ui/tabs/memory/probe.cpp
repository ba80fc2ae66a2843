#include <dirent.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include <fmt/format.h>
#include <utf8proc.h>

#include "ui/tabs/memory/tab.h"

namespace rigpanel::ui::tabs::memory {
namespace {

bool is_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  auto left = static_cast<utf8proc_ssize_t>(s.size());
  while (left > 0) {
    utf8proc_int32_t code = 0;
    utf8proc_ssize_t used = utf8proc_iterate(p, left, &code);
    if (used <= 0) return false;
    p += used;
    left -= used;
  }
  return true;
}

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
      if (!is_utf8(name) || !name.ends_with(".json")) continue;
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
