#pragma once
// The table `log` as the program creates it, and the column list every read of whole rows uses.
#include <string>
#include <string_view>

namespace rigpanel::logbook {

// The column definitions laid out as other tools read them back from sqlite_master, byte for byte.
inline constexpr std::string_view LOG_TABLE_BODY =
    "(\n"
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

inline std::string log_create_sql() { return "CREATE TABLE IF NOT EXISTS log " + std::string(LOG_TABLE_BODY); }
// What SQLite keeps in sqlite_master for a table that log_create_sql made.
inline std::string log_stored_sql() { return "CREATE TABLE log " + std::string(LOG_TABLE_BODY); }

// The id and the twelve text columns, in the order of QsoRecord.
inline constexpr std::string_view LOG_ROW_SELECT =
    "SELECT id, call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, tx_pwr, country "
    "FROM log";

}  // namespace rigpanel::logbook
