/*
 * Holds every row of `log` in flat buffers and answers the log table's search, count and sort in
 * memory, with the results the SQL from sort_order_sql would give. load first checks that the
 * table's CREATE text, the encoding and LIKE's case folding match what memory assumes, then feeds
 * each row in id order to add_row. The cell bytes, their end offsets, two kind bits per cell and a
 * folded copy of the searched cells are kept side by side, indexed by row position. find combines
 * matches_for, cached by search text, with sorted_by, cached by column. append extends both caches
 * in place, so they stay valid after an insert.
 */
#include "logbook/log_index.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "logbook/bands.h"
#include "logbook/log_columns.h"
#include "logbook/log_schema.h"

namespace rigpanel::logbook {
namespace {

// Offsets are stored as uint32, so a buffer that reaches this size is refused; every stored end
// then fits.
constexpr std::uint32_t NO_OFFSET_LEFT = std::numeric_limits<std::uint32_t>::max();

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Uses the raw handle with an explicit length, so the SQL need not be NUL-terminated; a failure
// throws with the connection's error, and the statement is finalized when the pointer dies.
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

// The first column of the first row, read by its byte count so an embedded NUL is kept; no row and
// NULL both give an empty string.
std::string first_text(SQLite::Database& db, std::string_view sql) {
  StatementPtr statement = prepare(db, sql);
  if (!step(db, statement.get())) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0))) : "";
}

// A cell is a text column, counted from call.
std::optional<std::size_t> cell_of(std::string_view column) {
  // Linear search over TEXT_COLUMNS; a name that is not a cell, such as id, gives nullopt, and
  // find then lists rows in position order, which is id order.
  const auto found = std::find_if(TEXT_COLUMNS.begin(), TEXT_COLUMNS.end(),
                                  [column](const LogColumnInfo& c) { return c.name == column; });
  if (found == TEXT_COLUMNS.end()) return std::nullopt;
  return static_cast<std::size_t>(found - TEXT_COLUMNS.begin());
}

// The first eight bytes, big-endian, zero-padded: ordering these orders the texts' beginnings.
std::uint64_t prefix_of(std::string_view bytes) {
  // Example: "AB" gives 0x4142000000000000. Padding with zeros makes "AB" and "AB\0" equal here,
  // which is why sorted_by still compares sizes.
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix = (prefix << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0U);
  }
  return prefix;
}

// A name without column info sorts by its bytes.
SortRule sort_rule(std::string_view column) {
  const LogColumnInfo* info = log_column(column);
  return info != nullptr ? info->sort : SortRule::Bytes;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number's integer digits and its digits, as the SQL of sort_order_sql cuts them: without the
// "+" and leading zeros, and with a point, without trailing zeros and then the point.
std::optional<std::pair<std::uint64_t, std::string_view>> decimal_of(std::string_view text) {
  // Example: "+007.50" drops "+", passes the digit checks, loses its leading zeros to "7.50"
  // (point at 1), then its trailing zeros and becomes (1, "7.5"). "7.0" gives (1, "7"), equal to
  // "7"; "0" and "0.0" both give (0, ""). Comparing the digit count first, then the digits, is
  // numeric order: "9.99" (1) comes before "12.5" (2).
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !is_digit(text.front()) || !is_digit(text.back())) return std::nullopt;
  bool point_seen = false;
  for (const char c : text) {
    if (is_digit(c)) continue;
    if (c != '.' || point_seen) return std::nullopt;
    point_seen = true;
  }
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return std::pair{std::uint64_t{text.size()}, text};
  // A point is present here, so find_last_not_of never returns npos.
  text = text.substr(0, text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.remove_suffix(1);
  return std::pair{std::uint64_t{point}, text};
}

// The place of a band name in ADIF_BANDS (ascending frequency), ASCII letters in either case as
// SQLite's NOCASE compares them.
std::optional<std::uint64_t> band_place(std::string_view text) {
  // The size test skips folding for names of another length; the index found is the band's rank.
  for (std::size_t i = 0; i < ADIF_BANDS.size(); ++i) {
    if (text.size() == ADIF_BANDS[i].name.size() && fold_ascii(text) == ADIF_BANDS[i].name) return i;
  }
  return std::nullopt;
}

// BINARY collation: bytes, then the shorter first.
int compare_bytes(std::string_view a, std::string_view b) {
  // memcmp compares unsigned bytes, as SQLite's BINARY collation does.
  const int r = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (r != 0) return r;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

std::string sort_order_sql(std::string_view column, bool ascending) {
  const std::string c(column);
  std::vector<std::string> terms;
  switch (sort_rule(column)) {
    case SortRule::Bytes: break;
    // Four terms: the group (NULL 0, number 1, other 2), the integer digit count plus one, the
    // trimmed digits, and then the raw value for non-numbers only. Together they give the same
    // order as rank with decimal_of.
    case SortRule::Number: {
      // The ltrim test keeps out a NUL, at which GLOB would stop reading.
      const std::string number = fmt::format(
          "(typeof({0}) = 'text' AND ltrim({0}, '+.0123456789') = '' AND ({0} GLOB '[0-9]*' OR {0} GLOB "
          "'+[0-9]*') AND {0} GLOB '*[0-9]' AND NOT {0} GLOB '*.*.*' AND NOT {0} GLOB '?*+*')",
          c);
      // Example: "+007.5" becomes "7.5", so instr("7.5.", '.') = 2, one more than decimal_of's
      // count of 1; "0.5" becomes ".5", giving 1 against decimal_of's 0.
      const std::string bare = fmt::format("ltrim({}, '+0')", c);
      terms.push_back(fmt::format("CASE WHEN {} IS NULL THEN 0 WHEN {} THEN 1 ELSE 2 END", c, number));
      terms.push_back(fmt::format("CASE WHEN {} THEN instr({} || '.', '.') END", number, bare));
      // "7.50" trims to "7.5" and "7.0" to "7", as decimal_of does; a number without a point keeps
      // its zeros ("70").
      terms.push_back(fmt::format("CASE WHEN {0} THEN CASE WHEN instr({1}, '.') THEN rtrim(rtrim({1}, '0'), '.') "
                                  "ELSE {1} END END",
                                  number, bare));
      // Numbers get NULL here, so equal numbers fall through to id. Texts and blobs keep SQLite's
      // order (texts by bytes, then blobs), which matches rank's groups 2 and 3; a blob is never
      // typeof 'text', so it lands in group 2 of the SQL.
      terms.push_back(fmt::format("CASE WHEN {} THEN NULL ELSE {} END", number, c));
      break;
    }
    case SortRule::Band: {
      std::string place = fmt::format("CASE {} COLLATE NOCASE", c);
      // The band's index in ADIF_BANDS is its place; the NOCASE on the operand compares the WHEN
      // names case-insensitively.
      for (std::size_t i = 0; i < ADIF_BANDS.size(); ++i) place += fmt::format(" WHEN '{}' THEN {}", ADIF_BANDS[i].name, i);
      place += " END";
      terms.push_back(fmt::format("CASE WHEN {} IS NULL THEN 0 WHEN {} IS NOT NULL THEN 1 ELSE 2 END", c, place));
      terms.push_back(place);
      // Without the COLLATE the NOCASE inside would compare these texts too (and stop at a NUL).
      terms.push_back(fmt::format("CASE WHEN {} IS NULL THEN {} END COLLATE BINARY", place, c));
      break;
    }
  }
  // A Bytes column sorts by its own value in SQLite's order.
  if (terms.empty()) terms.push_back(c);
  // Ties break by id in the same direction; ordering by id needs no tie-break.
  if (column != "id") terms.emplace_back("id");
  const char* direction = ascending ? " ASC" : " DESC";
  std::string sql;
  // The direction goes on every term, so DESC reverses the groups too and puts NULL last.
  for (const std::string& term : terms) sql += (sql.empty() ? "" : ", ") + term + direction;
  return sql;
}

std::optional<LogIndex> LogIndex::load(SQLite::Database& db) {
  // The stored CREATE text must equal ours exactly; the table name is matched case-insensitively,
  // as SQLite matches names.
  if (first_text(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'log' COLLATE NOCASE") !=
          log_stored_sql() ||
      first_text(db, "PRAGMA encoding") != "UTF-8") {
    return std::nullopt;
  }
  // Memory folds ASCII letters alone, as SQLite's LIKE does by default; a case-sensitive one
  // (PRAGMA case_sensitive_like) or one folding more (ICU) matches other rows. Asked at load only.
  if (first_text(db, "SELECT 'A' LIKE 'a' AND 'a' LIKE 'A' AND NOT ('\xC3\x89' LIKE '\xC3\xA9' OR "
                     "'\xC3\xA9' LIKE '\xC3\x89')") != "1") {
    return std::nullopt;
  }
  LogIndex index;
  // Builds differ here (SQLITE_LIKE_DOESNT_MATCH_BLOBS): ask this one.
  index.blobs_match_ = first_text(db, "SELECT X'61' LIKE 'a'") == "1";
  // The value -1 only reads the limit; max(0) keeps a negative result from wrapping.
  index.pattern_limit_ =
      static_cast<std::size_t>(std::max(0, sqlite3_limit(db.getHandle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)));
  // Reading in id order lets add_row enforce ascending ids; one rejected row drops the whole
  // index.
  StatementPtr rows = prepare(db, log_row_select() + " ORDER BY id");
  while (step(db, rows.get())) {
    if (!index.add_row(rows.get())) return std::nullopt;
  }
  return index;
}

bool LogIndex::add_row(void* handle) {
  auto* statement = static_cast<sqlite3_stmt*>(handle);
  // Column 0 is id and columns 1..CELLS are the cells; an id that is not an integer cannot be
  // held.
  if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return false;
  const std::int64_t id = sqlite3_column_int64(statement, 0);
  // Ids must strictly increase; a duplicate or smaller id is refused.
  if (!ids_.empty() && id <= ids_.back()) return false;
  std::uint32_t kinds = 0;
  const std::size_t bytes_before = bytes_.size();
  const std::size_t searched_before = searched_.size();
  // Restores every buffer to its size before this row, so a refused row leaves no partial cells;
  // ids_ is pushed last, so its size still marks the rows kept.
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
      // The blob pointer may be null for an empty value, so the view's size is then taken as 0.
      value = std::string_view(static_cast<const char*>(data), data ? size : 0);
    }
    bytes_.append(value);
    if (bytes_.size() >= NO_OFFSET_LEFT) return undo();
    cell_end_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    // Kind values 0–2 fit in the two bits each cell gets.
    kinds |= static_cast<std::uint32_t>(kind) << (2 * cell);
    if (TEXT_COLUMNS[cell].search_place > 0) {
      // A NULL cell, or a blob LIKE ignores, still gets its NUL terminator, so row_matches can
      // walk the cells by position; only the part before a NUL is kept, folded.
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
  // A trigger may have written other rows during the insert, so any trigger makes the caller
  // reload.
  StatementPtr triggers = prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'trigger' LIMIT 1");
  if (step(db, triggers.get())) return false;
  StatementPtr row = prepare(db, log_row_select() + " WHERE id = ?1");
  sqlite3_bind_int64(row.get(), 1, id);
  if (!step(db, row.get()) || !add_row(row.get())) return false;

  const auto added = static_cast<std::uint32_t>(ids_.size() - 1);
  // A cached empty search has no pattern and matches every row.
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
  // cell_end_ runs on across rows, so the start of a cell is the end of the one before it.
  // Example: row 1, cell 0 starts at cell_end_[CELLS - 1].
  const std::size_t at = row * CELLS + cell;
  const std::uint32_t begin = at == 0 ? 0 : cell_end_[at - 1];
  return std::string_view(bytes_).substr(begin, cell_end_[at] - begin);
}

bool LogIndex::row_matches(std::uint32_t row, const LikePattern& pattern) const {
  const std::uint32_t begin = row == 0 ? 0 : searched_end_[row - 1];
  std::string_view rest = std::string_view(searched_).substr(begin, searched_end_[row] - begin);
  for (std::size_t cell = 0; cell < CELLS; ++cell) {
    // Unsearched columns have no entry in searched_, so they are skipped without consuming a
    // terminator.
    if (TEXT_COLUMNS[cell].search_place == 0) continue;
    const std::size_t end = rest.find('\0');
    const Kind k = kind(row, cell);
    // The kind test keeps NULL out even for a pattern such as "%" that matches empty text, since
    // LIKE on NULL is not true.
    if ((k == Kind::Text || (k == Kind::Blob && blobs_match_)) && pattern.matches(rest.substr(0, end))) return true;
    rest.remove_prefix(end + 1);
  }
  return false;
}

LogIndex::Rank LogIndex::rank(std::uint32_t row, std::size_t cell) const {
  const std::string_view bytes = this->cell(row, cell);
  switch (kind(row, cell)) {
    // Groups are NULL 0, number or band 1, other text 2, blob 3, as in the SQL's order.
    case Kind::Null: return {0, 0, {}};
    case Kind::Blob: return {3, 0, bytes};
    case Kind::Text: break;
  }
  switch (TEXT_COLUMNS[cell].sort) {
    case SortRule::Bytes: break;
    case SortRule::Number:
      if (const auto decimal = decimal_of(bytes)) return {1, decimal->first, decimal->second};
      break;
    case SortRule::Band:
      if (const auto place = band_place(bytes)) return {1, *place, {}};
      break;
  }
  return {2, 0, bytes};
}

bool LogIndex::before(std::size_t cell, std::uint32_t a, std::uint32_t b) const {
  const Rank ra = rank(a, cell);
  const Rank rb = rank(b, cell);
  if (ra.group != rb.group) return ra.group < rb.group;
  if (ra.number != rb.number) return ra.number < rb.number;
  const int r = compare_bytes(ra.bytes, rb.bytes);
  // Equal values come by position, which is id order; append relies on this to place a new row
  // after its equals.
  return r != 0 ? r < 0 : a < b;
}

const std::vector<std::uint8_t>& LogIndex::matches_for(std::string_view search) {
  if (matches_ && matches_->search == search) return matches_->hit;
  // The empty search hits every row.
  Matches m{std::string(search), std::nullopt, std::vector<std::uint8_t>(ids_.size(), search.empty() ? 1 : 0)};
  if (!search.empty()) {
    m.pattern.emplace(search);
    const std::optional<std::string>& plain = m.pattern->plain_substring();
    // A plain substring's find is itself a match. Otherwise the required substring must occur in
    // any match, so the full pattern is tried only on rows where it occurs.
    const std::string& required = plain ? *plain : m.pattern->required_substring();
    // Without a required substring, every row is tested.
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
        // Jumping to the row's end examines each row once, however often the text repeats in it.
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
    std::uint64_t number;
    std::uint64_t head;
    std::uint64_t next;
    std::string_view bytes;
    std::uint32_t row;
    std::uint8_t group;
  };
  std::vector<Key> keys(ids_.size());
  for (std::uint32_t row = 0; row < ids_.size(); ++row) {
    const Rank r = rank(row, cell);
    // next covers bytes 8 to 15, so most keys compare without touching the text.
    const std::string_view rest = r.bytes.size() > 8 ? r.bytes.substr(8) : std::string_view();
    keys[row] = {r.number, prefix_of(r.bytes), prefix_of(rest), r.bytes, row, r.group};
  }
  std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.number != b.number) return a.number < b.number;
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    // Equal zero-padded beginnings: a size within them decides as the shorter text first.
    if (std::min(a.bytes.size(), b.bytes.size()) > 16) {
      const int r = compare_bytes(a.bytes, b.bytes);
      if (r != 0) return r < 0;
    } else if (a.bytes.size() != b.bytes.size()) {
      return a.bytes.size() < b.bytes.size();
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
  // Reserving the exact hit count avoids regrowth.
  out.reserve(static_cast<std::size_t>(std::count(hit.begin(), hit.end(), std::uint8_t{1})));
  auto take = [&](std::uint32_t row) {
    if (hit[row]) out.push_back(row);
  };
  const std::optional<std::size_t> cell = cell_of(column);
  const auto n = static_cast<std::uint32_t>(ids_.size());
  // With no cell, positions are in id order and are walked directly.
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
      // Reversing also reverses ties, matching the id DESC term of the SQL.
      std::for_each(rows.rbegin(), rows.rend(), take);
    }
  }
  return out;
}

QsoRecord LogIndex::record(std::uint32_t row) const {
  QsoRecord r;
  r.id = ids_[row];
  // A blob reads as its bytes.
  for (std::size_t c = 0; c < CELLS; ++c) {
    set_record_cell(r, TEXT_COLUMNS[c], kind(row, c) == Kind::Null ? std::nullopt : std::optional(cell(row, c)));
  }
  return r;
}

}  // namespace rigpanel::logbook
