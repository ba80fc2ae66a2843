// The MEMORY tab's table rules that need no ImGui: the cached filtered and sorted view, paging,
// the file label, the frequency text and the recall's commands.
#include <algorithm>
#include <limits>

#include "ui/tabs/memory/tab.h"
#include "ui/widgets/text.h"

namespace rigpanel::ui::tabs::memory {
namespace {

// A cache is current only when it was built from this rows vector: the version counts file loads,
// and the data pointer and size are compared as well.
template <typename Cache>
bool made_from_rows(const Cache& c, const MemoryTab& tab) {
  return c.valid && c.rows_version == tab.rows_version && c.rows_data == tab.rows.data() &&
         c.rows_size == tab.rows.size();
}

bool view_is_current(const MemoryTab& tab) {
  const MemoryView& v = tab.view;
  return made_from_rows(v, tab) && v.search == tab.search && v.sort_column == tab.sort_column &&
         v.ascending == tab.ascending;
}

// Joins every object's values, lower-cased and each followed by a NUL, into one text; ends[i] is
// the offset just past row i, so a row with no text repeats the previous end.
const MemorySearchTexts& search_texts(MemoryTab& tab) {
  MemorySearchTexts& t = tab.search_texts;
  if (made_from_rows(t, tab)) return t;
  t.text.clear();
  t.ends.clear();
  t.ends.reserve(tab.rows.size());
  for (const Json& row : tab.rows) {
    // Elements that are not objects match no search text: they get no text at all.
    if (row.is_object()) {
      for (const Json& value : row) {
        t.text += lower_text(memory_value_text(value));
        t.text.push_back('\0');
      }
    }
    t.ends.push_back(t.text.size());
  }
  t.rows_version = tab.rows_version;
  t.rows_data = tab.rows.data();
  t.rows_size = tab.rows.size();
  t.valid = true;
  return t;
}

std::vector<std::size_t> filter_rows(MemoryTab& tab) {
  const std::vector<Json>& rows = tab.rows;
  std::vector<std::size_t> positions;
  positions.reserve(rows.size());
  const std::string lower_search = lower_text(tab.search);
  // A search holding a NUL could match across two values of the joined text, so it tests each row
  // on its own instead; an empty search keeps every row.
  if (tab.search.empty() || lower_search.find('\0') != std::string::npos) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (tab.search.empty() || memory_row_matches_lower(rows[i], lower_search)) positions.push_back(i);
    }
    return positions;
  }
  // The search holds no NUL, so whatever it finds lies inside one value of one row.
  const MemorySearchTexts& texts = search_texts(tab);
  const std::string_view all(texts.text);
  std::size_t row = 0;
  for (std::size_t from = 0; from < all.size();) {
    const std::size_t found = all.find(lower_search, from);
    if (found == std::string_view::npos) break;
    while (texts.ends[row] <= found) ++row;
    positions.push_back(row);
    // Resumes at the row's end, so each row is added once however many of its values match.
    from = texts.ends[row];
  }
  return positions;
}

// Each key is built once, not once per comparison.
void sort_rows(const std::vector<Json>& rows, const std::string& column, bool ascending,
               std::vector<std::size_t>& positions) {
  // An empty column leaves the rows in filter order.
  if (column.empty() || positions.size() < 2) return;
  struct Keyed {
    MemorySortKey key;
    std::size_t position;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(positions.size());
  for (std::size_t p : positions) keyed.push_back({memory_sort_key(rows[p], column), p});
  // stable_sort keeps equal keys, every Missing key included, in file order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [ascending](const Keyed& a, const Keyed& b) { return memory_key_before(a.key, b.key, ascending); });
  for (std::size_t i = 0; i < keyed.size(); ++i) positions[i] = keyed[i].position;
}

}  // namespace

const std::vector<std::size_t>& memory_view(MemoryTab& tab) {
  // Rebuilt only when the rows, the search, the column or the direction changed since the last
  // build.
  if (view_is_current(tab)) return tab.view.positions;
  MemoryView& v = tab.view;
  v.positions = filter_rows(tab);
  sort_rows(tab.rows, tab.sort_column, tab.ascending, v.positions);
  v.search = tab.search;
  v.sort_column = tab.sort_column;
  v.ascending = tab.ascending;
  v.rows_version = tab.rows_version;
  v.rows_data = tab.rows.data();
  v.rows_size = tab.rows.size();
  v.valid = true;
  return v.positions;
}

// n rows fill pages 0 to (n-1)/MEMORY_PAGE_SIZE; with no rows the last page is still 0.
std::size_t memory_last_page(std::size_t n) { return n == 0 ? 0 : (n - 1) / MEMORY_PAGE_SIZE; }

std::string memory_file_label(std::string_view name) {
  constexpr std::string_view SUFFIX = ".json";
  std::string stripped;
  stripped.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    // Every ".json" is dropped, not only a trailing one, and each '_' becomes a space before the
    // text is upper-cased.
    if (name.substr(at).starts_with(SUFFIX)) {
      at += SUFFIX.size();
      continue;
    }
    stripped.push_back(name[at] == '_' ? ' ' : name[at]);
    ++at;
  }
  return to_upper(stripped);
}

std::string memory_freq_text(std::uint64_t hz) { return group_thousands(hz); }

std::vector<cat::CatCommand> memory_recall_commands(std::uint64_t hz, std::string_view mode, bool vfo_b_selected) {
  std::vector<cat::CatCommand> commands;
  // A frequency past 32 bits sends nothing at all, not even the mode.
  if (hz > std::numeric_limits<std::uint32_t>::max()) return commands;
  // Zero means no frequency, so only the mode, if there is one, is set.
  if (hz != 0) {
    const auto hz32 = static_cast<std::uint32_t>(hz);
    if (vfo_b_selected) {
      commands.emplace_back(cat::command::SetVfoBFreq{hz32});
    } else {
      commands.emplace_back(cat::command::SetVfoAFreq{hz32});
    }
  }
  if (!mode.empty()) commands.emplace_back(cat::command::SetMainMode{to_upper(mode)});
  return commands;
}

}  // namespace rigpanel::ui::tabs::memory
