#pragma once
// Every row of the table `log` held in memory, so that the search, the count, the sort and the pages
// of the log table need no scan of the file. The results are those of the count and list
// statements with the sort's column followed by id in the same direction: SQLite's LIKE (see
// like_match.h) over the eleven searched columns, and SQLite's order of values (NULL, then text by
// its bytes, then blobs by theirs).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/like_match.h"
#include "logbook/qso_record.h"

namespace SQLite {
class Database;
}

namespace rigpanel::logbook {

class LogIndex {
 public:
  // The rows, or nullopt when memory could not give the statements' results: the table was not
  // made by our CREATE text (so its types and collations may differ), the file is not UTF-8 (text
  // would sort by other bytes), a column holds a number, or the text passes 4 GiB. Throws
  // SQLite::Exception when the rows cannot be read.
  static std::optional<LogIndex> load(SQLite::Database& db);

  // Adds the row that was just inserted with this id, read back from the file. False when that
  // cannot be done exactly (a trigger may have written other rows, the id is not the newest, the
  // row is gone): then the whole table must be loaded again. Throws like load.
  bool append(SQLite::Database& db, std::int64_t id);

  // The positions of the rows matching `search`, ordered by `column` (a name from
  // sort_column_sql) and then by id, both ascending or both descending; nullopt where the
  // statement fails (a pattern longer than SQLite's limit).
  std::optional<std::vector<std::uint32_t>> find(std::string_view search, std::string_view column,
                                                 bool ascending);

  // The row at a position as the list shows it; nullopt when the list leaves it out (NULL or a blob
  // in one of the eleven text columns, a blob country).
  [[nodiscard]] std::optional<QsoRecord> record(std::uint32_t row) const;

  [[nodiscard]] std::size_t size() const { return ids_.size(); }
  // The heap this index holds, caches included.
  [[nodiscard]] std::size_t memory_bytes() const;

 private:
  enum class Kind : std::uint8_t { Null = 0, Text = 1, Blob = 2 };  // in SQLite's order
  static constexpr std::size_t CELLS = 12;  // call .. country, in list order
  static constexpr std::size_t SEARCHED = 11;  // all but country

  LogIndex() = default;
  // False when the row holds a number or the text would pass the offsets' range.
  bool add_row(void* statement);
  [[nodiscard]] Kind kind(std::uint32_t row, std::size_t cell) const;
  [[nodiscard]] std::string_view cell(std::uint32_t row, std::size_t cell) const;
  [[nodiscard]] bool row_matches(std::uint32_t row, const LikePattern& pattern) const;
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
