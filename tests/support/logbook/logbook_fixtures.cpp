/*
 * Helpers for logbook tests that work on real files: SQL runs through SQLiteCpp on a database
 * opened for each call, files are written and read as raw bytes, and sample_qso fills a contact
 * with fixed mode, reports, band and frequency. Errors are reported to the running gtest test with
 * ADD_FAILURE instead of being thrown, so the test goes on and its later checks see the fallback
 * values.
 */
#include "support/logbook/logbook_fixtures.h"

#include <fstream>
#include <iterator>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

namespace rigpanel::logbook::testing {

void exec_sql(const std::filesystem::path& file, const std::string& sql) {
  try {
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(sql);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "SQL failed: " << e.what() << "\n" << sql;
  }
}

std::string query_text(const std::filesystem::path& file, const std::string& query) {
  try {
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    SQLite::Statement statement(db, query);
    // A query that matches nothing gives "<no row>". This differs from a NULL first column
    // ("NULL") and from the empty string returned after a failure.
    if (!statement.executeStep()) {
      return "<no row>";
    }
    const SQLite::Column column = statement.getColumn(0);
    return column.isNull() ? "NULL" : column.getString();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "query failed: " << e.what() << "\n" << query;
    return {};
  }
}

void write_file(const std::filesystem::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    ADD_FAILURE() << "cannot write " << file;
  }
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return "<missing>";
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

NewQso sample_qso(std::string call, std::string qso_date, std::string time_on) {
  NewQso qso;
  qso.call = std::move(call);
  qso.mode = "SSB";
  qso.qso_date = std::move(qso_date);
  qso.time_on = std::move(time_on);
  qso.rst_sent = "59";
  qso.rst_rcvd = "57";
  qso.band = "20m";
  qso.freq = "14074000";
  return qso;
}

}  // namespace rigpanel::logbook::testing
