// Memory files are whatever lies in the memory folder: any bytes must give rows or none, and every
// rule the tab runs on them each frame (search text, filter, sort order) must hold up. The first
// line of the input is the search text, the rest the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ui/tabs/memory/file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigpanel::ui::tabs::memory;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view search = newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
  const std::string_view text = newline == std::string_view::npos ? input : input.substr(newline + 1);

  const std::vector<Json> rows = parse_memory_text(text);
  if (parse_memory_text(text) != rows) std::abort();  // the same bytes read the same

  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool matches = memory_row_matches(rows[i], search);
    if (search.empty() && !matches) std::abort();
    if (!rows[i].is_object() && !search.empty() && matches) std::abort();
    if (matches) shown.push_back(i);
    (void)memory_row_freq(rows[i]);
    (void)memory_row_text(rows[i], "mode");
    (void)memory_row_text(rows[i], "name");
    for (const Json& value : rows[i]) (void)memory_value_text(value);
  }

  for (const char* column : {"freq", "mode", "name"}) {
    for (bool ascending : {true, false}) {
      std::vector<MemorySortKey> keys;
      for (std::size_t i : shown) keys.push_back(memory_sort_key(rows[i], column));
      // A strict weak order: irreflexive and asymmetric on every pair.
      for (std::size_t a = 0; a < keys.size() && a < 32; ++a) {
        if (memory_key_before(keys[a], keys[a], ascending)) std::abort();
        for (std::size_t b = 0; b < keys.size() && b < 32; ++b) {
          if (memory_key_before(keys[a], keys[b], ascending) && memory_key_before(keys[b], keys[a], ascending)) {
            std::abort();
          }
        }
      }
      std::vector<std::size_t> order(keys.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return memory_key_before(keys[a], keys[b], ascending);
      });
      for (std::size_t i = 1; i < order.size(); ++i) {
        if (memory_key_before(keys[order[i]], keys[order[i - 1]], ascending)) std::abort();
      }
    }
  }
  return 0;
}
