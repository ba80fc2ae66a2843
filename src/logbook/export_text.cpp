/*
 * Builds the text of the ADIF and CSV exports from rows already read. Both formats walk
 * TEXT_COLUMNS in table order, and each column's export_rule decides what is written. ADIF turns
 * modes into MODE and SUBMODE and frequencies into MHz, and it leaves out CsvOnly columns and some
 * empty ones. CSV writes every column as stored except the band, which both formats take from
 * export_band. Callers append one header, then one record or line per row, to the same string.
 */
#include "logbook/export_text.h"

#include <charconv>
#include <iterator>
#include <utility>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "logbook/bands.h"
#include "logbook/log_columns.h"
#include "logbook/log_text.h"

namespace rigpanel::logbook {

namespace {

// Panel mode names that ADIF spells differently; names not listed are written as stored.
constexpr std::pair<std::string_view, AdifMode> ADIF_MODES[] = {
    {"LSB", {"SSB", "LSB"}},  {"USB", {"SSB", "USB"}},     {"CW-U", {"CW", ""}},
    {"CW-L", {"CW", ""}},     {"AM-N", {"AM", ""}},        {"FM-N", {"FM", ""}},
    {"RTTY-L", {"RTTY", ""}}, {"RTTY-U", {"RTTY", ""}},
};

// A ';' would end the field, a quote would open one, and a line break would end the row, so such
// values are quoted.
bool needs_csv_quotes(std::string_view value) {
  return value.find_first_of(";\"\r\n") != std::string_view::npos;
}

void append_csv_field(std::string& out, std::string_view value) {
  if (!needs_csv_quotes(value)) {
    out += value;
    return;
  }
  out += '"';
  for (char c : value) {
    // Quotes inside are doubled: a"b becomes "a""b".
    if (c == '"') {
      out += '"';
    }
    out += c;
  }
  out += '"';
}

// One line of the text columns in table order; value_of gives a column's text.
template <typename ValueOf>
void append_csv_row(std::string& out, ValueOf value_of) {
  // Empty before the first field, so ';' only stands between fields.
  std::string_view separator;
  for (const LogColumnInfo& column : TEXT_COLUMNS) {
    out += separator;
    separator = ";";
    append_csv_field(out, value_of(column));
  }
  out += '\n';
}

}  // namespace

std::string_view export_band(const ExportRow& row) {
  // A freq of "14074000" gives 20m whatever band is stored; a freq outside every band, or one not
  // read as a number, falls back to the stored text.
  if (const std::optional<std::uint32_t> hz = parse_u32_plus(row.freq)) {
    const std::string_view band = freq_to_adif_band(*hz);
    if (!band.empty()) {
      return band;
    }
  }
  return row.band;
}

AdifMode adif_mode(std::string_view stored) {
  for (const auto& [name, mode] : ADIF_MODES) {
    if (name == stored) {
      return mode;
    }
  }
  // An unknown name is passed on as MODE with no SUBMODE; the view points into stored and lives
  // only as long as that text.
  return {stored, {}};
}

void append_adif_field(std::string& out, std::string_view tag, std::string_view value) {
  // Plain appends: this runs ten times per contact of a large log.
  char length[24];
  // 24 bytes hold any size_t in decimal, so to_chars has room; tag CALL with "DL1ABC" gives
  // "<CALL:6>DL1ABC ".
  const auto [end, ec] = std::to_chars(std::begin(length), std::end(length), value.size());
  out += '<';
  out += tag;
  out += ':';
  out.append(length, static_cast<std::size_t>(end - length));
  out += '>';
  out += value;
  out += ' ';
}

void append_adif_header(std::string& out, std::time_t now_utc) {
  std::tm utc{};
  gmtime_r(&now_utc, &utc);
  // The declared lengths match the text: "%Y%m%d %H%M%S" always gives 15 characters and RIGPANEL
  // has 8, while the version's length is computed.
  fmt::format_to(std::back_inserter(out),
                 "ADIF Export\n<ADIF_VER:5>3.1.7\n<CREATED_TIMESTAMP:15>{:%Y%m%d %H%M%S}\n"
                 "<PROGRAMID:8>RIGPANEL\n<PROGRAMVERSION:{}>{}\n<EOH>\n",
                 utc, PROGRAM_VERSION.size(), PROGRAM_VERSION);
}

void append_adif_record(std::string& out, const ExportRow& row) {
  for (const LogColumnInfo& column : TEXT_COLUMNS) {
    // Each column's member pointer names the QsoFields string it reads.
    const std::string& value = row.*column.field;
    switch (column.export_rule) {
      case ExportRule::Always: append_adif_field(out, column.export_tag, value); break;
      case ExportRule::WhenSet:
        if (!value.empty()) {
          append_adif_field(out, column.export_tag, value);
        }
        break;
      case ExportRule::Mode: {
        const AdifMode mode = adif_mode(value);
        append_adif_field(out, column.export_tag, mode.mode);
        if (!mode.submode.empty()) {
          append_adif_field(out, "SUBMODE", mode.submode);
        }
        break;
      }
      case ExportRule::Band:
        if (const std::string_view band = export_band(row); !band.empty()) {
          append_adif_field(out, column.export_tag, band);
        }
        break;
      case ExportRule::Freq:
        // ADIF's FREQ is in MHz; a text that is not a finite number leaves the field out.
        if (const std::optional<double> hz = parse_finite_double(value)) {
          // "14074000" becomes 14.074000.
          append_adif_field(out, column.export_tag, fmt::format("{:.6f}", *hz / 1000000.0));
        }
        break;
      case ExportRule::CsvOnly: break;
    }
  }
  out += "<EOR>\n";
}

void append_csv_header(std::string& out) {
  append_csv_row(out, [](const LogColumnInfo& column) { return column.export_tag; });
}

void append_csv_line(std::string& out, const ExportRow& row) {
  append_csv_row(out, [&row](const LogColumnInfo& column) {
    // Mode and freq go out as stored here; only the band goes through export_band, as in ADIF.
    return column.export_rule == ExportRule::Band ? export_band(row) : std::string_view(row.*column.field);
  });
}

}  // namespace rigpanel::logbook
