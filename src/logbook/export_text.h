#pragma once
// The text of the two exports, built from rows already read. No I/O here.
#include <ctime>
#include <string>
#include <string_view>

#include "logbook/qso_record.h"

namespace rigpanel::logbook {

// One row of the export queries; NULL columns arrive as empty text.
using ExportRow = QsoFields;

inline constexpr std::string_view PROGRAM_VERSION = "1.0.0";

// The band the exports write: the band of freq when it reads as Hz inside one, else the stored one.
std::string_view export_band(const ExportRow& row);

// ADIF 3.1.7 MODE and SUBMODE for a stored mode name; submode empty when there is none.
struct AdifMode {
  std::string_view mode;
  std::string_view submode;
};
AdifMode adif_mode(std::string_view stored);

// "<TAG:len>value " with len the value's length in bytes.
void append_adif_field(std::string& out, std::string_view tag, std::string_view value);

void append_adif_header(std::string& out, std::time_t now_utc);
void append_adif_record(std::string& out, const ExportRow& row);

void append_csv_header(std::string& out);
void append_csv_line(std::string& out, const ExportRow& row);

}  // namespace rigpanel::logbook
