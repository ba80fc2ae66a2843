// The two exports of LogStore: read every row in id order, build the whole text, write it at once.
#include <exception>

#include <SQLiteCpp/SQLiteCpp.h>

#include "logbook/export_text.h"
#include "logbook/file_write.h"
#include "logbook/log_store.h"

namespace rigpanel::logbook {

namespace {

constexpr const char* ADIF_SQL =
    "SELECT call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name FROM log "
    "ORDER BY id";
constexpr const char* CSV_SQL =
    "SELECT call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, tx_pwr, "
    "country FROM log ORDER BY id";

// NULL reads as empty and a number as SQLite's text for it, so a row from another tool is still
// exported; only a blob makes a row unreadable.
bool read_export_row(const SQLite::Statement& query, ExportRow& row) {
  std::string* fields[] = {&row.call,     &row.mode,     &row.qso_date, &row.time_on,
                           &row.rst_sent, &row.rst_rcvd, &row.band,     &row.freq,
                           &row.comment,  &row.name,     &row.tx_pwr,   &row.country};
  const int columns = query.getColumnCount();
  for (int index = 0; index < columns; ++index) {
    const SQLite::Column column = query.getColumn(index);
    if (column.isBlob()) {
      return false;
    }
    *fields[index] = column.isNull() ? std::string() : column.getString();
  }
  return true;
}

using AppendRow = void (*)(std::string&, const ExportRow&);

// Runs sql and hands each readable row to append; nullopt when the log cannot be read to its end,
// so that a cut-short file is never reported as a successful export.
std::optional<std::string> build_export(SQLite::Database& db, const char* sql, std::string text,
                                        AppendRow append) {
  try {
    SQLite::Statement query(db, sql);
    ExportRow row;
    while (query.executeStep()) {
      if (read_export_row(query, row)) {
        append(text, row);
      }
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::optional<std::string> LogStore::export_adif(std::time_t now_utc,
                                                 const std::filesystem::path& file) {
  std::string header;
  append_adif_header(header, now_utc);
  const std::optional<std::string> text =
      build_export(*db_, ADIF_SQL, std::move(header), append_adif_record);
  if (!text) {
    return std::nullopt;
  }
  return write_whole_file(file, *text) ? "ADIF file exported successfully to log_export.adi"
                                       : "Error creating log_export.adi";
}

std::optional<std::string> LogStore::export_csv(const std::filesystem::path& file) {
  std::string header;
  append_csv_header(header);
  const std::optional<std::string> text =
      build_export(*db_, CSV_SQL, std::move(header), append_csv_line);
  if (!text) {
    return std::nullopt;
  }
  return write_whole_file(file, *text) ? "CSV file exported successfully to log_export.csv"
                                       : "Error creating log_export.csv";
}

}  // namespace rigpanel::logbook
