#include "logbook/log_store.h"

#include <exception>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "logbook/log_schema.h"
#include "logbook/log_text.h"
#include "logbook/sqlite_settings.h"

namespace rigpanel::logbook {

namespace {

constexpr const char* INSERT_SQL =
    "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, "
    "name, tx_pwr, country)\n"
    "                                 "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";

constexpr const char* HISTORY_SQL =
    "SELECT COUNT(*), MAX(qso_date || ' ' || time_on) FROM log WHERE call = ?1";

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
    SQLite::Statement create(*db, log_create_sql());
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

std::uint64_t LogStore::data_version() {
  try {
    SQLite::Statement query(*db_, "PRAGMA data_version");
    if (query.executeStep()) {
      const std::int64_t seen = query.getColumn(0).getInt64();
      if (seen != file_version_) {
        file_version_ = seen;
        ++data_version_;
        drop_index();  // another program wrote the file: read it all again when next asked
      }
    }
  } catch (const std::exception&) {
    // Unknown: keep the version; the next change of ours still moves it.
  }
  return data_version_;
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
    order_.reset();
  } catch (const std::exception&) {
    return false;
  }
  // The new row joins the rows in memory, so the table shows it without reading the log again.
  if (index_loaded_ && index_) {
    try {
      if (!index_->append(*db_, db_->getLastInsertRowid())) drop_index();
    } catch (const std::exception&) {
      drop_index();
    }
  }
  return true;
}

void LogStore::drop_index() {
  index_.reset();
  index_loaded_ = false;
}

LogIndex* LogStore::index() {
  if (!index_loaded_) {
    index_ = LogIndex::load(*db_);
    index_loaded_ = true;
  }
  return index_ ? &*index_ : nullptr;
}

}  // namespace rigpanel::logbook
