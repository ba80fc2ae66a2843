#include "logbook/log_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "app/logging.h"
#include "logbook/log_columns.h"
#include "logbook/log_schema.h"
#include "logbook/log_text.h"
#include "logbook/sqlite_settings.h"

namespace rigpanel::logbook {

namespace {

constexpr const char* HISTORY_SQL =
    "SELECT COUNT(*), MAX(qso_date || ' ' || time_on) FROM log WHERE call = ?1";

constexpr int OPEN_FLAGS =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;

// SQLite's message for the connection's last failure, with the system's where SQLite kept one
// ("unable to open database file" alone does not tell a directory from a missing permission).
std::string failure_of(sqlite3* handle, int code, int system) {
  if (handle == nullptr) return sqlite3_errstr(code);
  std::string text = sqlite3_errmsg(handle);
  if (system != 0) text += fmt::format(" ({})", std::strerror(system));
  return text;
}

// SQLiteCpp closes a connection that failed to open, and the system's reason goes with it; a
// second attempt on a bare handle asks again.
std::string open_failure(const std::filesystem::path& file, const std::exception& error) {
  sqlite3* handle = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &handle, OPEN_FLAGS, nullptr);
  int system = handle != nullptr ? sqlite3_system_errno(handle) : 0;
  // When it may not create the file SQLite tries to read it instead, so a folder that may not be
  // written shows as a missing file.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (system == ENOENT && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 &&
      errno != ENOENT) {
    system = errno;
  }
  std::string text = code == SQLITE_OK ? std::string(error.what()) : failure_of(handle, code, system);
  sqlite3_close(handle);
  return text;
}

}  // namespace

LogStore::LogStore(std::unique_ptr<SQLite::Database> db) : db_(std::move(db)) {}
LogStore::LogStore(LogStore&&) noexcept = default;
LogStore& LogStore::operator=(LogStore&&) noexcept = default;
LogStore::~LogStore() = default;

std::optional<LogStore> LogStore::open(const std::filesystem::path& file, std::string* why) {
  std::string ignored;
  std::string& reason = why != nullptr ? *why : ignored;
  const std::string& path = file.native();
  if (path.empty() || path.find('\0') != std::string::npos) {
    reason = path.empty() ? "no file name" : "the file name holds a NUL byte";
    return std::nullopt;
  }
  std::unique_ptr<SQLite::Database> db;
  try {
    db = std::make_unique<SQLite::Database>(path, OPEN_FLAGS, BUSY_TIMEOUT_MS);
  } catch (const std::exception& error) {
    reason = open_failure(file, error);
    return std::nullopt;
  }
  try {
    sqlite3_extended_result_codes(db->getHandle(), 1);
    SQLite::Statement create(*db, log_create_sql());
    create.exec();
  } catch (const SQLite::Exception& error) {
    // SQLite opens lazily: a file that is no database, or one it may not read, fails only here.
    reason = failure_of(db->getHandle(), error.getErrorCode(), sqlite3_system_errno(db->getHandle()));
    return std::nullopt;
  } catch (const std::exception& error) {
    reason = error.what();
    return std::nullopt;
  }
  return LogStore(std::move(db));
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
    SQLite::Statement insert(*db_, log_insert_sql());
    int index = 1;
    for (const LogColumnInfo& column : TEXT_COLUMNS) {
      insert.bind(index++, qso.*column.field);
    }
    insert.exec();
    ++data_version_;
    order_.reset();
  } catch (const std::exception& error) {
    // The form only says "Error saving."; why (a read-only file, a lock, another tool's trigger) goes
    // to the console.
    logger("rigpanel::logbook::store")->error("Cannot save the contact in {}: {}", db_->getFilename(), error.what());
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
