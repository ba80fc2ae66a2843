#pragma once
// The logbook's storage: the connection to "log.db" and every statement run on it. Used from the
// GUI thread only; every call is synchronous and reports failure through a neutral result.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/log_index.h"
#include "logbook/qso_record.h"

namespace SQLite {
class Database;
}

namespace rigpanel::logbook {

inline constexpr std::string_view LOG_DB_NAME = "log.db";
inline constexpr std::string_view ADIF_EXPORT_NAME = "log_export.adi";
inline constexpr std::string_view CSV_EXPORT_NAME = "log_export.csv";

// What the log table shows for one search, sort and page: the one question the LOG tab asks.
struct LogView {
  std::uint64_t total = 0;  // rows matching the search
  std::uint64_t page = 0;   // the page asked for, clamped to the last one
  std::vector<QsoRecord> records;
};

class LogStore {
 public:
  // Opens (creating when missing) the database and its table `log`; nullopt when either fails,
  // with SQLite's reason (and the system's, where it has one) in *why when given.
  static std::optional<LogStore> open(const std::filesystem::path& file = LOG_DB_NAME,
                                      std::string* why = nullptr);

  LogStore(LogStore&&) noexcept;
  LogStore& operator=(LogStore&&) noexcept;
  ~LogStore();

  // Earlier contacts with exactly this call (case-sensitive); empty texts on no match or failure.
  QsoHistory lookup_history(std::string_view key);

  // Rows matching the search text (every searched column, LIKE "%search%"); 0 on failure. The
  // same for every sort, so none is asked.
  std::uint64_t count_qsos(std::string_view search);

  // At most LOG_PAGE_SIZE rows from offset on, sorted by the column of sort_label; a NULL text reads
  // as empty, a number as SQLite's text of it and a blob as its bytes, so every counted row is
  // listed; a failure gives the rows read so far (none when the log cannot be read).
  std::vector<QsoRecord> load_page(std::string_view search, std::string_view sort_label,
                                   bool ascending, std::uint64_t offset);

  // count_qsos, the page clamp and load_page in one: what the LOG tab asks whenever its search,
  // sort, direction, page or the data version change.
  LogView view(std::string_view search, std::string_view sort_label, bool ascending,
               std::uint64_t page);

  // True when the row was stored; data_version() then moves on.
  bool insert_qso(const NewQso& qso);

  // Moves on with every successful insert, every change another program commits to the file and
  // every count or page that could not be read, so callers may keep what they read until it
  // changes.
  std::uint64_t data_version();

  // Write the whole log to file (created or replaced) and give the message to show; nullopt when
  // the log could not be read (then no file is written and nothing is to be shown). now_utc is the
  // ADIF header's creation time.
  std::optional<std::string> export_adif(std::time_t now_utc,
                                         const std::filesystem::path& file = ADIF_EXPORT_NAME);
  std::optional<std::string> export_csv(const std::filesystem::path& file = CSV_EXPORT_NAME);

 private:
  explicit LogStore(std::unique_ptr<SQLite::Database> db);

  // The rows matching a search, in the order of a sort: positions in the index when the log is
  // held in memory, else ids from one scan of the file. Built whenever search, sort or data change;
  // count and pages are then read from it without another search.
  struct Order {
    std::string search;
    std::string_view column;
    bool ascending = false;
    std::uint64_t version = 0;
    bool in_index = false;
    std::vector<std::uint32_t> rows;  // when in_index
    std::vector<std::int64_t> ids;    // otherwise
    std::size_t size() const { return in_index ? rows.size() : ids.size(); }
  };
  const Order* order_for(std::string_view search, std::string_view column, bool ascending);
  void scan_order(Order& order);  // throws when the log cannot be read
  std::vector<QsoRecord> read_rows(const Order& order, std::uint64_t offset);
  std::vector<QsoRecord> read_rows_by_id(const std::vector<std::int64_t>& ids, std::size_t first,
                                         std::size_t last);
  // The log in memory, loaded when missing; null when it cannot stand in for the statements.
  // Throws when the log cannot be read.
  LogIndex* index();
  void drop_index();

  std::unique_ptr<SQLite::Database> db_;
  std::uint64_t data_version_ = 0;
  std::int64_t file_version_ = -1;  // SQLite's data_version as last seen
  std::optional<Order> order_;
  std::optional<LogIndex> index_;
  bool index_loaded_ = false;  // index_ is what the file holds (absent: use the statements)
};

}  // namespace rigpanel::logbook
