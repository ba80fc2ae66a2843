#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace rigpanel::logbook {

// Rows per page of the log table.
inline constexpr std::size_t LOG_PAGE_SIZE = 20;

// One row of the page list, its fields in the column order of the list query.
struct QsoRecord {
  std::int64_t id = 0;
  std::string call;
  std::string mode;
  std::string qso_date;
  std::string time_on;
  std::string rst_sent;
  std::string rst_rcvd;
  std::string band;
  std::string freq;
  std::string comment;
  std::string name;
  std::string tx_pwr;
  std::optional<std::string> country;  // absent when the column holds NULL

  bool operator==(const QsoRecord&) const = default;
};

// The twelve text columns of a contact after its id, in table order: what SAVE stores and what the
// exports read.
struct QsoFields {
  std::string call;
  std::string mode;
  std::string qso_date;  // YYYYMMDD, UTC
  std::string time_on;   // HHMMSS, UTC
  std::string rst_sent;
  std::string rst_rcvd;
  std::string band;
  std::string freq;  // Hz, decimal digits
  std::string comment;
  std::string name;
  std::string tx_pwr;
  std::string country;
};

// A contact as the form prepares it for storing.
using NewQso = QsoFields;

// What the QSO form shows about earlier contacts with a call; both empty when there is none.
struct QsoHistory {
  std::string qso_count;
  std::string last_qso;

  bool operator==(const QsoHistory&) const = default;
};

}  // namespace rigpanel::logbook
