#include "logbook/log_index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "logbook/log_schema.h"

namespace rigpanel::logbook {
namespace {

constexpr std::array<std::string_view, 12> CELL_COLUMNS = {"call",     "mode",     "qso_date", "time_on",
                                                           "rst_sent", "rst_rcvd", "band",     "freq",
                                                           "comment",  "name",     "tx_pwr",   "country"};
constexpr std::uint32_t NO_OFFSET_LEFT = std::numeric_limits<std::uint32_t>::max();

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

StatementPtr prepare(SQLite::Database& db, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v2(db.getHandle(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  if (rc != SQLITE_OK) throw SQLite::Exception(db.getHandle(), rc);
  return StatementPtr(statement, &sqlite3_finalize);
}

// True for a row, false at the end; throws on an error.
bool step(SQLite::Database& db, sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw SQLite::Exception(db.getHandle(), rc);
}

std::string first_text(SQLite::Database& db, std::string_view sql) {
  StatementPtr statement = prepare(db, sql);
  if (!step(db, statement.get())) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0))) : "";
}

std::optional<std::size_t> cell_of(std::string_view column) {
  const auto* found = std::find(CELL_COLUMNS.begin(), CELL_COLUMNS.end(), column);
  if (found == CELL_COLUMNS.end()) return std::nullopt;
  return static_cast<std::size_t>(found - CELL_COLUMNS.begin());
}

// The first eight bytes, big-endian, zero-padded: ordering these orders the texts' beginnings.
std::uint64_t prefix_of(std::string_view bytes) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix = (prefix << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0U);
  }
  return prefix;
}

// BINARY collation: bytes, then the shorter first.
int compare_bytes(std::string_view a, std::string_view b) {
  const int r = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (r != 0) return r;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

std::optional<LogIndex> LogIndex::load(SQLite::Database& db) {
  if (first_text(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'log' COLLATE NOCASE") !=
          log_stored_sql() ||
      first_text(db, "PRAGMA encoding") != "UTF-8") {
    return std::nullopt;
  }
  LogIndex index;
  // Builds differ here (SQLITE_LIKE_DOESNT_MATCH_BLOBS): ask this one.
  index.blobs_match_ = first_text(db, "SELECT X'61' LIKE 'a'") == "1";
  index.pattern_limit_ =
      static_cast<std::size_t>(std::max(0, sqlite3_limit(db.getHandle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)));
  StatementPtr rows = prepare(db, std::string(LOG_ROW_SELECT) + " ORDER BY id");
  while (step(db, rows.get())) {
    if (!index.add_row(rows.get())) return std::nullopt;
  }
  return index;
}

bool LogIndex::add_row(void* handle) {
  auto* statement = static_cast<sqlite3_stmt*>(handle);
  if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return false;
  const std::int64_t id = sqlite3_column_int64(statement, 0);
  if (!ids_.empty() && id <= ids_.back()) return false;
  std::uint32_t kinds = 0;
  const std::size_t bytes_before = bytes_.size();
  const std::size_t searched_before = searched_.size();
  auto undo = [&] {
    bytes_.resize(bytes_before);
    searched_.resize(searched_before);
    cell_end_.resize(ids_.size() * CELLS);
    return false;
  };
  for (std::size_t cell = 0; cell < CELLS; ++cell) {
    const int column = static_cast<int>(cell) + 1;
    Kind kind = Kind::Null;
    switch (sqlite3_column_type(statement, column)) {
      case SQLITE_NULL: break;
      case SQLITE_TEXT: kind = Kind::Text; break;
      case SQLITE_BLOB: kind = Kind::Blob; break;
      default: return undo();  // a number would need SQLite's text form and numeric order
    }
    std::string_view value;
    if (kind != Kind::Null) {
      const void* data = sqlite3_column_blob(statement, column);
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
      value = std::string_view(static_cast<const char*>(data), data ? size : 0);
    }
    bytes_.append(value);
    if (bytes_.size() >= NO_OFFSET_LEFT) return undo();
    cell_end_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    kinds |= static_cast<std::uint32_t>(kind) << (2 * cell);
    if (cell < SEARCHED) {
      if (kind == Kind::Text || (kind == Kind::Blob && blobs_match_)) searched_ += fold_ascii(before_nul(value));
      searched_.push_back('\0');
    }
  }
  if (searched_.size() >= NO_OFFSET_LEFT) return undo();
  ids_.push_back(id);
  kinds_.push_back(kinds);
  searched_end_.push_back(static_cast<std::uint32_t>(searched_.size()));
  return true;
}

bool LogIndex::append(SQLite::Database& db, std::int64_t id) {
  StatementPtr triggers = prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'trigger' LIMIT 1");
  if (step(db, triggers.get())) return false;
  StatementPtr row = prepare(db, std::string(LOG_ROW_SELECT) + " WHERE id = ?1");
  sqlite3_bind_int64(row.get(), 1, id);
  if (!step(db, row.get()) || !add_row(row.get())) return false;

  const auto added = static_cast<std::uint32_t>(ids_.size() - 1);
  if (matches_) matches_->hit.push_back(!matches_->pattern || row_matches(added, *matches_->pattern));
  if (sorted_) {
    // The newest id goes after every equal value.
    std::vector<std::uint32_t>& rows = sorted_->rows;
    const std::size_t cell = sorted_->cell;
    rows.insert(std::upper_bound(rows.begin(), rows.end(), added,
                                 [&](std::uint32_t a, std::uint32_t b) { return before(cell, a, b); }),
                added);
  }
  return true;
}

LogIndex::Kind LogIndex::kind(std::uint32_t row, std::size_t cell) const {
  return static_cast<Kind>((kinds_[row] >> (2 * cell)) & 3U);
}

std::string_view LogIndex::cell(std::uint32_t row, std::size_t cell) const {
  const std::size_t at = row * CELLS + cell;
  const std::uint32_t begin = at == 0 ? 0 : cell_end_[at - 1];
  return std::string_view(bytes_).substr(begin, cell_end_[at] - begin);
}

bool LogIndex::row_matches(std::uint32_t row, const LikePattern& pattern) const {
  const std::uint32_t begin = row == 0 ? 0 : searched_end_[row - 1];
  std::string_view rest = std::string_view(searched_).substr(begin, searched_end_[row] - begin);
  for (std::size_t cell = 0; cell < SEARCHED; ++cell) {
    const std::size_t end = rest.find('\0');
    const Kind k = kind(row, cell);
    if ((k == Kind::Text || (k == Kind::Blob && blobs_match_)) && pattern.matches(rest.substr(0, end))) return true;
    rest.remove_prefix(end + 1);
  }
  return false;
}

bool LogIndex::before(std::size_t cell, std::uint32_t a, std::uint32_t b) const {
  const Kind ka = kind(a, cell);
  const Kind kb = kind(b, cell);
  if (ka != kb) return ka < kb;
  const int r = compare_bytes(this->cell(a, cell), this->cell(b, cell));
  return r != 0 ? r < 0 : a < b;
}

const std::vector<std::uint8_t>& LogIndex::matches_for(std::string_view search) {
  if (matches_ && matches_->search == search) return matches_->hit;
  Matches m{std::string(search), std::nullopt, std::vector<std::uint8_t>(ids_.size(), search.empty() ? 1 : 0)};
  if (!search.empty()) {
    m.pattern.emplace(search);
    const std::optional<std::string>& plain = m.pattern->plain_substring();
    const std::string& required = plain ? *plain : m.pattern->required_substring();
    if (required.empty()) {
      for (std::uint32_t row = 0; row < ids_.size(); ++row) m.hit[row] = row_matches(row, *m.pattern) ? 1 : 0;
    } else {
      // Cells end in NUL and the text holds none, so every find lies inside one cell of one row;
      // only the rows with a find can match.
      const std::string_view all(searched_);
      std::size_t from = 0;
      std::uint32_t row = 0;
      while (from < all.size()) {
        const std::size_t found = all.find(required, from);
        if (found == std::string_view::npos) break;
        while (searched_end_[row] <= found) ++row;
        m.hit[row] = plain || row_matches(row, *m.pattern) ? 1 : 0;
        from = searched_end_[row];
      }
    }
  }
  matches_ = std::move(m);
  return matches_->hit;
}

const std::vector<std::uint32_t>& LogIndex::sorted_by(std::size_t cell) {
  if (sorted_ && sorted_->cell == cell) return sorted_->rows;
  // Most comparisons end in the first sixteen bytes and the size, read once per row here.
  struct Key {
    std::uint64_t head;
    std::uint64_t next;
    std::uint32_t size;
    std::uint32_t row;
    Kind kind;
  };
  std::vector<Key> keys(ids_.size());
  for (std::uint32_t row = 0; row < ids_.size(); ++row) {
    const std::string_view bytes = this->cell(row, cell);
    const std::string_view rest = bytes.size() > 8 ? bytes.substr(8) : std::string_view();
    keys[row] = {prefix_of(bytes), prefix_of(rest), static_cast<std::uint32_t>(bytes.size()), row, kind(row, cell)};
  }
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    // Equal zero-padded beginnings: a size within them decides as the shorter text first.
    if (std::min(a.size, b.size) > 16) {
      const int r = compare_bytes(this->cell(a.row, cell), this->cell(b.row, cell));
      if (r != 0) return r < 0;
    } else if (a.size != b.size) {
      return a.size < b.size;
    }
    return a.row < b.row;
  });
  Sorted sorted{cell, std::vector<std::uint32_t>(keys.size())};
  for (std::size_t i = 0; i < keys.size(); ++i) sorted.rows[i] = keys[i].row;
  sorted_ = std::move(sorted);
  return sorted_->rows;
}

std::optional<std::vector<std::uint32_t>> LogIndex::find(std::string_view search, std::string_view column,
                                                         bool ascending) {
  // The statement binds "%{search}%"; SQLite refuses the LIKE when that is too long.
  if (!search.empty() && search.size() + 2 > pattern_limit_) return std::nullopt;
  const std::vector<std::uint8_t>& hit = matches_for(search);
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(std::count(hit.begin(), hit.end(), std::uint8_t{1})));
  auto take = [&](std::uint32_t row) {
    if (hit[row]) out.push_back(row);
  };
  const std::optional<std::size_t> cell = cell_of(column);
  const auto n = static_cast<std::uint32_t>(ids_.size());
  if (!cell) {
    if (ascending) {
      for (std::uint32_t row = 0; row < n; ++row) take(row);
    } else {
      for (std::uint32_t row = n; row-- > 0;) take(row);
    }
  } else {
    const std::vector<std::uint32_t>& rows = sorted_by(*cell);
    if (ascending) {
      std::for_each(rows.begin(), rows.end(), take);
    } else {
      std::for_each(rows.rbegin(), rows.rend(), take);
    }
  }
  return out;
}

std::optional<QsoRecord> LogIndex::record(std::uint32_t row) const {
  for (std::size_t c = 0; c < SEARCHED; ++c) {
    if (kind(row, c) != Kind::Text) return std::nullopt;
  }
  const Kind country = kind(row, SEARCHED);
  if (country == Kind::Blob) return std::nullopt;
  QsoRecord r;
  r.id = ids_[row];
  std::string* texts[] = {&r.call,     &r.mode, &r.qso_date, &r.time_on, &r.rst_sent, &r.rst_rcvd,
                          &r.band,     &r.freq, &r.comment,  &r.name,    &r.tx_pwr};
  for (std::size_t c = 0; c < SEARCHED; ++c) *texts[c] = std::string(cell(row, c));
  if (country == Kind::Text) r.country = std::string(cell(row, SEARCHED));
  return r;
}

std::size_t LogIndex::memory_bytes() const {
  std::size_t total = ids_.capacity() * sizeof(std::int64_t) + bytes_.capacity() +
                      cell_end_.capacity() * sizeof(std::uint32_t) + kinds_.capacity() * sizeof(std::uint32_t) +
                      searched_.capacity() + searched_end_.capacity() * sizeof(std::uint32_t);
  if (matches_) total += matches_->hit.capacity() + matches_->search.capacity();
  if (sorted_) total += sorted_->rows.capacity() * sizeof(std::uint32_t);
  return total;
}

}  // namespace rigpanel::logbook
