#pragma once
// The columns of the table `log`, listed once. The CREATE text, the column lists of the
// statements, the search clause, the exports' fields and the rows in memory are all made from this
// table, so a column cannot sit at one place in one of them and at another in the next.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "logbook/qso_record.h"

namespace rigpanel::logbook {

// How the log table orders a column (sort_order_sql and the rows in memory).
enum class SortRule : std::uint8_t {
  Bytes,   // SQLite's own order of the values: text by its bytes
  Number,  // numbers by value, then the texts that are no number
  Band,    // band names by the band's frequency, then the other texts
};

// What the exports write for a column.
enum class ExportRule : std::uint8_t {
  Always,   // as stored, also when empty
  WhenSet,  // as stored; ADIF leaves an empty one out
  Mode,     // ADIF writes its MODE and SUBMODE, CSV the stored name
  Band,     // the band of freq where it has one, else the stored band; ADIF leaves an empty one out
  Freq,     // ADIF in MHz when it reads as a number, CSV as stored
  CsvOnly,  // not in the ADIF record
};

struct LogColumnInfo {
  std::string_view name;        // in the SQL
  std::string_view definition;  // after the name in the CREATE text
  std::string_view sort_label;  // the log table's header title that sorts by it; empty for none
  int search_place = 0;         // its place in the search clause, from 1; 0 when not searched
  SortRule sort = SortRule::Bytes;
  // The text columns only (all but id):
  std::string_view export_tag{};  // the CSV header's name and the ADIF tag
  ExportRule export_rule = ExportRule::Always;
  std::string QsoFields::*field = nullptr;
  // Where a listed row keeps it: as text (NULL reads as empty), or absent for NULL.
  std::string QsoRecord::*record_text = nullptr;
  std::optional<std::string> QsoRecord::*record_optional = nullptr;
};

// Table order. The search clause's order is not the table's; it stays as the statements always ran.
inline constexpr std::array<LogColumnInfo, 13> LOG_COLUMNS{{
    {.name = "id", .definition = "INTEGER PRIMARY KEY AUTOINCREMENT", .sort_label = "ID"},
    {.name = "call", .definition = "TEXT NOT NULL", .sort_label = "CALL", .search_place = 1,
     .export_tag = "CALL", .field = &QsoFields::call, .record_text = &QsoRecord::call},
    {.name = "mode", .definition = "TEXT", .sort_label = "MODE", .search_place = 4,
     .export_tag = "MODE", .export_rule = ExportRule::Mode, .field = &QsoFields::mode,
     .record_text = &QsoRecord::mode},
    {.name = "qso_date", .definition = "TEXT", .sort_label = "DATE", .search_place = 7,
     .export_tag = "QSO_DATE", .field = &QsoFields::qso_date, .record_text = &QsoRecord::qso_date},
    {.name = "time_on", .definition = "TEXT", .sort_label = "TIME", .search_place = 8,
     .export_tag = "TIME_ON", .field = &QsoFields::time_on, .record_text = &QsoRecord::time_on},
    {.name = "rst_sent", .definition = "TEXT", .sort_label = "SNT", .search_place = 9,
     .export_tag = "RST_SENT", .export_rule = ExportRule::WhenSet, .field = &QsoFields::rst_sent,
     .record_text = &QsoRecord::rst_sent},
    {.name = "rst_rcvd", .definition = "TEXT", .sort_label = "RCV", .search_place = 10,
     .export_tag = "RST_RCVD", .export_rule = ExportRule::WhenSet, .field = &QsoFields::rst_rcvd,
     .record_text = &QsoRecord::rst_rcvd},
    {.name = "band", .definition = "TEXT", .sort_label = "BAND", .search_place = 5, .sort = SortRule::Band,
     .export_tag = "BAND", .export_rule = ExportRule::Band, .field = &QsoFields::band,
     .record_text = &QsoRecord::band},
    {.name = "freq", .definition = "TEXT", .sort_label = "FREQ", .search_place = 6, .sort = SortRule::Number,
     .export_tag = "FREQ", .export_rule = ExportRule::Freq, .field = &QsoFields::freq,
     .record_text = &QsoRecord::freq},
    {.name = "comment", .definition = "TEXT", .sort_label = "COMMENT", .search_place = 3,
     .export_tag = "COMMENT", .export_rule = ExportRule::WhenSet, .field = &QsoFields::comment,
     .record_text = &QsoRecord::comment},
    {.name = "name", .definition = "TEXT", .sort_label = "NAME", .search_place = 2,
     .export_tag = "NAME", .export_rule = ExportRule::WhenSet, .field = &QsoFields::name,
     .record_text = &QsoRecord::name},
    {.name = "tx_pwr", .definition = "TEXT", .sort_label = "PWR", .search_place = 11, .sort = SortRule::Number,
     .export_tag = "TX_PWR", .export_rule = ExportRule::CsvOnly, .field = &QsoFields::tx_pwr,
     .record_text = &QsoRecord::tx_pwr},
    // Sorting by the COUNTRY title falls back to the date, as every unknown title does.
    {.name = "country", .definition = "TEXT", .sort_label = "", .export_tag = "COUNTRY",
     .export_rule = ExportRule::CsvOnly, .field = &QsoFields::country,
     .record_optional = &QsoRecord::country},
}};

// id comes first; the twelve after it are the text columns of QsoFields, in the same order.
inline constexpr std::span<const LogColumnInfo> TEXT_COLUMNS = std::span(LOG_COLUMNS).subspan(1);

// The column of the list sorted by an unknown header title.
inline constexpr std::string_view DEFAULT_SORT_COLUMN = "qso_date";

// The column of this name, null for none.
constexpr const LogColumnInfo* log_column(std::string_view name) {
  for (const LogColumnInfo& column : LOG_COLUMNS) {
    if (column.name == name) return &column;
  }
  return nullptr;
}

// Whether the ADIF (`adif`) or the CSV export reads the column; the export's query and its row
// reader both ask this, so they agree on the columns and their order.
constexpr bool exported(const LogColumnInfo& column, bool adif) {
  return !adif || column.export_rule != ExportRule::CsvOnly;
}

// Sets a listed row's cell; nullopt stands for NULL.
inline void set_record_cell(QsoRecord& record, const LogColumnInfo& column, std::optional<std::string_view> value) {
  if (column.record_optional != nullptr) {
    record.*column.record_optional = value ? std::optional<std::string>(*value) : std::nullopt;
  } else {
    record.*column.record_text = std::string(value.value_or(std::string_view()));
  }
}

}  // namespace rigpanel::logbook
