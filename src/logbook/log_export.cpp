// The two exports of LogStore: read every row in id order, build the whole text, write it at once.
#include <exception>
#include <optional>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "app/file_io.h"
#include "logbook/export_text.h"
#include "logbook/log_columns.h"
#include "logbook/log_schema.h"
#include "logbook/log_store.h"

namespace rigpanel::logbook {

namespace {

// The columns of adif_export_sql or csv_export_sql, in its order. NULL reads as empty and a number
// as SQLite's text for it, so a row from another tool is still exported; only a blob makes a row
// unreadable.
bool read_export_row(const SQLite::Statement& query, bool adif, ExportRow& row) {
  int index = 0;
  for (const LogColumnInfo& info : TEXT_COLUMNS) {
    if (!exported(info, adif)) {
      continue;
    }
    const SQLite::Column column = query.getColumn(index++);
    if (column.isBlob()) {
      return false;
    }
    row.*info.field = column.isNull() ? std::string() : column.getString();
  }
  return true;
}

using AppendRow = void (*)(std::string&, const ExportRow&);

enum class ReadOutcome { NotPrepared, CutShort, Complete };

// Runs the export's query and hands each readable row to append.
ReadOutcome read_log(SQLite::Database& db, bool adif, std::string& text, AppendRow append) {
  std::optional<SQLite::Statement> query;
  try {
    query.emplace(db, adif ? adif_export_sql() : csv_export_sql());
  } catch (const std::exception&) {
    return ReadOutcome::NotPrepared;
  }
  bool stepped = false;
  try {
    ExportRow row;
    while (query->executeStep()) {
      stepped = true;
      if (read_export_row(*query, adif, row)) {
        append(text, row);
      }
    }
  } catch (const SQLite::Exception& error) {
    // After another program changed the schema, SQLite prepares the statement again on its first
    // step; a table dropped meanwhile fails there.
    const int code = error.getErrorCode();
    const bool prepare_failed = !stepped && (code == SQLITE_ERROR || code == SQLITE_SCHEMA);
    return prepare_failed ? ReadOutcome::NotPrepared : ReadOutcome::CutShort;
  } catch (const std::exception&) {
    return ReadOutcome::CutShort;
  }
  return ReadOutcome::Complete;
}

// A query that cannot be prepared shows nothing, so pressing the button again simply retries; a log
// read only in part writes no file, so a cut-short file is never taken for the whole log.
std::optional<std::string> finish_export(ReadOutcome outcome, const std::filesystem::path& file,
                                         const std::string& text, const char* success,
                                         const char* failure) {
  switch (outcome) {
    case ReadOutcome::NotPrepared: return std::nullopt;
    case ReadOutcome::CutShort: return failure;
    case ReadOutcome::Complete: break;
  }
  return write_whole_file(file, text) ? success : failure;
}

}  // namespace

std::optional<std::string> LogStore::export_adif(std::time_t now_utc,
                                                 const std::filesystem::path& file) {
  std::string text;
  append_adif_header(text, now_utc);
  const ReadOutcome outcome = read_log(*db_, true, text, append_adif_record);
  return finish_export(outcome, file, text, "ADIF file exported successfully to log_export.adi",
                       "Error creating log_export.adi");
}

std::optional<std::string> LogStore::export_csv(const std::filesystem::path& file) {
  std::string text;
  append_csv_header(text);
  const ReadOutcome outcome = read_log(*db_, false, text, append_csv_line);
  return finish_export(outcome, file, text, "CSV file exported successfully to log_export.csv",
                       "Error creating log_export.csv");
}

}  // namespace rigpanel::logbook
