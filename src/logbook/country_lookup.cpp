#include "logbook/country_lookup.h"

#include <charconv>
#include <exception>
#include <iterator>
#include <mutex>
#include <set>
#include <system_error>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "app/logging.h"
#include "logbook/portable_call.h"
#include "logbook/sqlite_settings.h"

namespace rigpanel::logbook {

namespace {

constexpr std::string_view LOG_TARGET = "rigpanel::logbook::country_lookup";

constexpr const char* COUNTRY_SQL =
    "SELECT entities.country, entities.continent, entities.time_offset FROM entities "
    "INNER JOIN prefixes ON prefixes.entity_id = entities.id WHERE ?1 LIKE prefix || '%' "
    "ORDER BY length(prefix) DESC LIMIT 1";

// Whole callsigns that do not follow their prefix's entity; they must not act as prefixes, so they
// sit in a table of their own. A database without that table just has no such entries.
constexpr const char* EXACT_CALL_SQL =
    "SELECT entities.country, entities.continent, entities.time_offset FROM entities "
    "INNER JOIN exact_calls ON exact_calls.entity_id = entities.id WHERE exact_calls.call = ?1 "
    "LIMIT 1";

// The info text from the first row of query: nullopt without a row, empty for an unusable one.
std::optional<std::string> read_country_row(SQLite::Statement& query) {
  if (!query.executeStep()) {
    return std::nullopt;
  }
  const SQLite::Column country = query.getColumn(0);
  const SQLite::Column continent = query.getColumn(1);
  const SQLite::Column offset = query.getColumn(2);
  if (!country.isText() || !continent.isText()) {
    return std::string();
  }
  double time_offset = 0.0;
  if (offset.isInteger()) {
    time_offset = static_cast<double>(offset.getInt64());
  } else if (offset.isFloat()) {
    time_offset = offset.getDouble();
  } else {
    return std::string();
  }
  return format_country_info(country.getString(), continent.getString(), time_offset);
}

std::optional<std::string> lookup_exact_call(SQLite::Database& connection, const std::string& key) {
  std::optional<SQLite::Statement> query;
  try {
    query.emplace(connection, EXACT_CALL_SQL);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  query->bind(1, key);
  return read_country_row(*query);
}

// The lookup runs whenever the call changes, so a file that cannot serve it at all is named once per
// path rather than on every key typed.
void warn_unusable(const std::string& path, const char* why) {
  static std::mutex mutex;
  static std::set<std::string> warned;
  {
    const std::lock_guard lock(mutex);
    if (!warned.insert(path).second) return;
  }
  logger(LOG_TARGET)->warn("No country lookup: {} cannot be used ({})", path, why);
}

}  // namespace

std::filesystem::path country_db_path_for(const std::optional<std::filesystem::path>& exe) {
  if (!exe || exe->empty()) {
    return std::filesystem::path(COUNTRY_DB_NAME);
  }
  return exe->parent_path() / COUNTRY_DB_NAME;
}

std::filesystem::path country_db_path() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    return country_db_path_for(std::nullopt);
  }
  return country_db_path_for(exe);
}

std::string format_country_info(std::string_view country, std::string_view continent,
                                double time_offset) {
  // The shortest digits that read back as the same double, always in plain decimal notation (fmt's
  // shortest form switches to an exponent for large and small values); whole values get no
  // fractional part. 400 bytes hold the longest such text of any double.
  char offset[400];
  const auto [end, ec] = std::to_chars(std::begin(offset), std::end(offset), time_offset,
                                       std::chars_format::fixed);
  const std::string_view offset_text(offset, ec == std::errc{} ? end - offset : 0);
  return fmt::format("{} ({} / {})", country, continent, offset_text);
}

std::string lookup_country(std::string_view key, const std::filesystem::path& db) {
  const std::string& path = db.native();
  // SQLite would stop reading the name at a NUL byte and open some other file.
  if (key.empty() || path.empty() || path.find('\0') != std::string::npos) {
    return {};
  }
  try {
    std::optional<SQLite::Database> connection;
    std::optional<SQLite::Statement> query;
    try {
      connection.emplace(path, SQLite::OPEN_READONLY, BUSY_TIMEOUT_MS);
      sqlite3_extended_result_codes(connection->getHandle(), 1);
      // Preparing reads the schema: a file that is no database, or lacks the country tables, fails
      // here, while a failure further on may be passing (a lock, a bad row).
      query.emplace(*connection, COUNTRY_SQL);
    } catch (const std::exception& e) {
      warn_unusable(path, e.what());
      return {};
    }
    // The country list names some portable calls whole ("W1AW/KG4"), so the call as typed comes
    // first.
    if (std::optional<std::string> exact = lookup_exact_call(*connection, std::string(key))) {
      return std::move(*exact);
    }
    const PortableCall call = split_portable_call(key);
    if (call.no_country) {
      return {};
    }
    auto by_prefix = [&](std::string_view part) {
      query->reset();
      query->bind(1, std::string(part));
      return read_country_row(*query);
    };
    for (const std::string_view prefix : call.prefixes) {
      if (std::optional<std::string> info = by_prefix(prefix)) {
        return std::move(*info);
      }
    }
    if (call.home.empty()) {
      return {};
    }
    if (call.home != key) {
      if (std::optional<std::string> exact = lookup_exact_call(*connection, std::string(call.home))) {
        return std::move(*exact);
      }
    }
    return by_prefix(call.home).value_or(std::string());
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace rigpanel::logbook
