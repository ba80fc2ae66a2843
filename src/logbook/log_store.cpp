#include "logbook/log_store.h"

#include <exception>
#include <limits>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "logbook/log_text.h"
#include "logbook/sqlite_settings.h"

namespace rigpanel::logbook {

namespace {

// Kept byte for byte: other tools read this text back from sqlite_master.
constexpr const char* CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS log (\n"
    "                        id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "                        call TEXT NOT NULL,\n"
    "                        mode TEXT,\n"
    "                        qso_date TEXT,\n"
    "                        time_on TEXT,\n"
    "                        rst_sent TEXT,\n"
    "                        rst_rcvd TEXT,\n"
    "                        band TEXT,\n"
    "                        freq TEXT,\n"
    "                        comment TEXT,\n"
    "                        name TEXT,\n"
    "                        tx_pwr TEXT,\n"
    "                        country TEXT\n"
    "                    )";

constexpr const char* INSERT_SQL =
    "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, "
    "name, tx_pwr, country)\n"
    "                                 "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";

constexpr const char* HISTORY_SQL =
    "SELECT COUNT(*), MAX(qso_date || ' ' || time_on) FROM log WHERE call = ?1";

constexpr const char* COUNT_SQL = "SELECT COUNT(*) FROM log";

constexpr const char* PAGE_SQL =
    "SELECT id, call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, "
    "tx_pwr, country FROM log";

constexpr const char* SEARCH_CLAUSE =
    " WHERE call LIKE ?1 OR name LIKE ?1 OR comment LIKE ?1 OR mode LIKE ?1 OR band LIKE ?1 OR "
    "freq LIKE ?1 OR qso_date LIKE ?1 OR time_on LIKE ?1 OR rst_sent LIKE ?1 OR rst_rcvd LIKE ?1 "
    "OR tx_pwr LIKE ?1";

// The operator's "%" and "_" stay wildcards: the search is meant to be a LIKE pattern.
std::string search_pattern(std::string_view search) { return fmt::format("%{}%", search); }

std::int64_t bind_offset(std::uint64_t offset) {
  constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(offset > max ? max : offset);
}

// The eleven text columns must hold text and id an integer; country may also be NULL.
std::optional<QsoRecord> read_record(const SQLite::Statement& row) {
  if (!row.getColumn(0).isInteger()) {
    return std::nullopt;
  }
  QsoRecord record;
  record.id = row.getColumn(0).getInt64();
  std::string* texts[] = {&record.call,     &record.mode,     &record.qso_date, &record.time_on,
                          &record.rst_sent, &record.rst_rcvd, &record.band,     &record.freq,
                          &record.comment,  &record.name,     &record.tx_pwr};
  int index = 1;
  for (std::string* text : texts) {
    const SQLite::Column column = row.getColumn(index++);
    if (!column.isText()) {
      return std::nullopt;
    }
    *text = column.getString();
  }
  const SQLite::Column country = row.getColumn(index);
  if (country.isText()) {
    record.country = country.getString();
  } else if (!country.isNull()) {
    return std::nullopt;
  }
  return record;
}

}  // namespace

LogStore::LogStore(std::unique_ptr<SQLite::Database> db) : db_(std::move(db)) {}
LogStore::LogStore(LogStore&&) noexcept = default;
LogStore& LogStore::operator=(LogStore&&) noexcept = default;
LogStore::~LogStore() = default;

std::optional<LogStore> LogStore::open(const std::filesystem::path& file) {
  const std::string& path = file.native();
  if (path.empty() || path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  try {
    auto db = std::make_unique<SQLite::Database>(
        path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_URI | SQLite::OPEN_NOMUTEX,
        BUSY_TIMEOUT_MS);
    sqlite3_extended_result_codes(db->getHandle(), 1);
    SQLite::Statement create(*db, CREATE_SQL);
    create.exec();
    return LogStore(std::move(db));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

QsoHistory LogStore::lookup_history(std::string_view key) {
  if (key.empty()) {
    return {};
  }
  try {
    SQLite::Statement query(*db_, HISTORY_SQL);
    query.bind(1, std::string(key));
    if (!query.executeStep() || !query.getColumn(0).isInteger()) {
      return {};
    }
    const std::int64_t count = query.getColumn(0).getInt64();
    if (count <= 0) {
      return {};
    }
    const SQLite::Column newest = query.getColumn(1);
    std::optional<std::string> newest_text;
    if (newest.isText()) {
      newest_text = newest.getString();
    } else if (!newest.isNull()) {
      return {};
    }
    return QsoHistory{fmt::format("{}", count), format_last_qso(newest_text)};
  } catch (const std::exception&) {
    return {};
  }
}

std::uint64_t LogStore::count_qsos(std::string_view search) {
  try {
    std::string sql = COUNT_SQL;
    if (!search.empty()) {
      sql += SEARCH_CLAUSE;
    }
    SQLite::Statement query(*db_, sql);
    if (!search.empty()) {
      query.bind(1, search_pattern(search));
    }
    if (!query.executeStep() || !query.getColumn(0).isInteger()) {
      return 0;
    }
    const std::int64_t count = query.getColumn(0).getInt64();
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
  } catch (const std::exception&) {
    return 0;
  }
}

std::vector<QsoRecord> LogStore::load_page(std::string_view search, std::string_view sort_label,
                                           bool ascending, std::uint64_t offset) {
  std::vector<QsoRecord> records;
  try {
    // Both identifiers come from fixed tables; the operator's text is only ever bound.
    const std::string order =
        fmt::format(" ORDER BY {} {}", sort_column_sql(sort_label), ascending ? "ASC" : "DESC");
    std::string sql = PAGE_SQL;
    int next = 1;
    if (!search.empty()) {
      sql += SEARCH_CLAUSE;
      sql += order;
      sql += " LIMIT ?2 OFFSET ?3";
    } else {
      sql += order;
      sql += " LIMIT ?1 OFFSET ?2";
    }
    SQLite::Statement query(*db_, sql);
    if (!search.empty()) {
      query.bind(next++, search_pattern(search));
    }
    query.bind(next++, static_cast<std::int64_t>(LOG_PAGE_SIZE));
    query.bind(next, bind_offset(offset));
    records.reserve(LOG_PAGE_SIZE);
    try {
      while (query.executeStep()) {
        if (std::optional<QsoRecord> record = read_record(query)) {
          records.push_back(std::move(*record));
        }
      }
    } catch (const std::exception&) {
      // A failing step ends the list; what was read stays.
    }
    return records;
  } catch (const std::exception&) {
    return {};
  }
}

bool LogStore::insert_qso(const NewQso& qso) {
  try {
    SQLite::Statement insert(*db_, INSERT_SQL);
    const std::string* values[] = {&qso.call,     &qso.mode,     &qso.qso_date, &qso.time_on,
                                   &qso.rst_sent, &qso.rst_rcvd, &qso.band,     &qso.freq,
                                   &qso.comment,  &qso.name,     &qso.tx_pwr,   &qso.country};
    int index = 1;
    for (const std::string* value : values) {
      insert.bind(index++, *value);
    }
    insert.exec();
    ++data_version_;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace rigpanel::logbook
