#pragma once
// Every row of the table `log` held in memory, so that the search, the count, the sort and the pages
// of the log table need no scan of the file. The results are those of the count and list
// statements with the ORDER BY of sort_order_sql: SQLite's LIKE (see like_match.h) over the eleven
// searched columns, and SQLite's order of values (NULL, then text by its bytes, then blobs by
// theirs) except where a column sorts by number.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/like_match.h"
#include "logbook/log_columns.h"
#include "logbook/qso_record.h"

namespace SQLite {
class Database;
}

namespace rigpanel::logbook {

// The ORDER BY terms of the list for a column (a name from sort_column_sql), ties by id in the same
// direction; only fixed names reach the SQL.
//
// freq and tx_pwr sort by number. A text is a number when it is ASCII digits with at most one "."
// between two of them and at most one "+" before them: "14074000", "14.074", "007", "+7". Not
// numbers: "", " 7", "7 ", "7x", "7.", ".5", "-5", "1e3", "inf", "nan", "1.2.3", a text holding
// NUL. Numbers compare by their exact decimal value, never through floating point, so "7", "07"
// and "7.0" are equal. band sorts by the band's frequency: a text equal, ASCII letters aside, to a
// name of ADIF_BANDS. Ascending, these columns hold NULL first, then the numbers (or bands), then
// the other texts by their bytes, then blobs; DESC reverses all of it. Equal values come by id. A
// NULL is listed as empty text but keeps its place before every text, the empty one too.
std::string sort_order_sql(std::string_view column, bool ascending);

class LogIndex {
 public:
  // The rows, or nullopt when memory could not give the statements' results: the table was not
  // made by our CREATE text (so its types and collations may differ), the file is not UTF-8 (text
  // would sort by other bytes), this connection's LIKE folds case other than for ASCII letters
  // alone, a column holds a number, or the text passes 4 GiB. Throws
  // SQLite::Exception when the rows cannot be read.
  static std::optional<LogIndex> load(SQLite::Database& db);

  // Adds the row that was just inserted with this id, read back from the file. False when that
  // cannot be done exactly (a trigger may have written other rows, the id is not the newest, the
  // row is gone): then the whole table must be loaded again. Throws like load.
  bool append(SQLite::Database& db, std::int64_t id);

  // The positions of the rows matching `search`, ordered by `column` (a name from
  // sort_column_sql) as sort_order_sql orders them; nullopt where the statement fails (a pattern
  // longer than SQLite's limit).
  std::optional<std::vector<std::uint32_t>> find(std::string_view search, std::string_view column,
                                                 bool ascending);

  // The row at a position as the list shows it: a NULL text reads as empty, a blob as its bytes.
  [[nodiscard]] QsoRecord record(std::uint32_t row) const;

  [[nodiscard]] std::size_t size() const { return ids_.size(); }

 private:
  enum class Kind : std::uint8_t { Null = 0, Text = 1, Blob = 2 };  // in SQLite's order
  static constexpr std::size_t CELLS = TEXT_COLUMNS.size();  // call .. country, in table order
  static_assert(2 * CELLS <= 32, "kinds_ holds two bits per cell");

  LogIndex() = default;
  // False when the row holds a number or the text would pass the offsets' range.
  bool add_row(void* statement);
  [[nodiscard]] Kind kind(std::uint32_t row, std::size_t cell) const;
  [[nodiscard]] std::string_view cell(std::uint32_t row, std::size_t cell) const;
  [[nodiscard]] bool row_matches(std::uint32_t row, const LikePattern& pattern) const;
  // Where a cell goes in its column's order: by group, then number, then bytes.
  struct Rank {
    std::uint8_t group;      // NULL, number, text, blob
    std::uint64_t number;    // a number's integer digits or a band's place
    std::string_view bytes;  // a number's digits, or the text or blob
  };
  [[nodiscard]] Rank rank(std::uint32_t row, std::size_t cell) const;
  // Whether row a comes before row b by the cell, ties by id.
  [[nodiscard]] bool before(std::size_t cell, std::uint32_t a, std::uint32_t b) const;
  const std::vector<std::uint8_t>& matches_for(std::string_view search);
  const std::vector<std::uint32_t>& sorted_by(std::size_t cell);

  std::vector<std::int64_t> ids_;       // ascending: a position's order is its id's order
  std::string bytes_;                   // every cell of every row, as stored
  std::vector<std::uint32_t> cell_end_;  // per row and cell, where its bytes end in bytes_
  std::vector<std::uint32_t> kinds_;    // per row, two bits per cell
  std::string searched_;                // per row, the searched cells as LIKE reads them, folded, each ended by NUL
  std::vector<std::uint32_t> searched_end_;  // per row, where its searched cells end
  bool blobs_match_ = false;            // whether this SQLite's LIKE looks into blobs
  std::size_t pattern_limit_ = 0;

  struct Matches {
    std::string search;
    std::optional<LikePattern> pattern;  // none for the empty search
    std::vector<std::uint8_t> hit;
  };
  std::optional<Matches> matches_;
  struct Sorted {
    std::size_t cell;
    std::vector<std::uint32_t> rows;
  };
  std::optional<Sorted> sorted_;
};

}  // namespace rigpanel::logbook
