#include "logbook/export_text.h"

#include <charconv>
#include <iterator>
#include <utility>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "logbook/bands.h"
#include "logbook/log_text.h"

namespace rigpanel::logbook {

namespace {

// Panel mode names that ADIF spells differently; names not listed are written as stored.
constexpr std::pair<std::string_view, AdifMode> ADIF_MODES[] = {
    {"LSB", {"SSB", "LSB"}},  {"USB", {"SSB", "USB"}},     {"CW-U", {"CW", ""}},
    {"CW-L", {"CW", ""}},     {"AM-N", {"AM", ""}},        {"FM-N", {"FM", ""}},
    {"RTTY-L", {"RTTY", ""}}, {"RTTY-U", {"RTTY", ""}},
};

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
    if (c == '"') {
      out += '"';
    }
    out += c;
  }
  out += '"';
}

}  // namespace

std::string_view export_band(const ExportRow& row) {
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
  return {stored, {}};
}

void append_adif_field(std::string& out, std::string_view tag, std::string_view value) {
  // Plain appends: this runs ten times per contact of a large log.
  char length[24];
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
  fmt::format_to(std::back_inserter(out),
                 "ADIF Export\n<ADIF_VER:5>3.1.7\n<CREATED_TIMESTAMP:15>{:%Y%m%d %H%M%S}\n"
                 "<PROGRAMID:8>RIGPANEL\n<PROGRAMVERSION:{}>{}\n<EOH>\n",
                 utc, PROGRAM_VERSION.size(), PROGRAM_VERSION);
}

void append_adif_record(std::string& out, const ExportRow& row) {
  const AdifMode mode = adif_mode(row.mode);
  append_adif_field(out, "CALL", row.call);
  append_adif_field(out, "MODE", mode.mode);
  if (!mode.submode.empty()) {
    append_adif_field(out, "SUBMODE", mode.submode);
  }
  append_adif_field(out, "QSO_DATE", row.qso_date);
  append_adif_field(out, "TIME_ON", row.time_on);
  const std::pair<std::string_view, std::string_view> optional_fields[] = {
      {"RST_SENT", row.rst_sent}, {"RST_RCVD", row.rst_rcvd}, {"BAND", export_band(row)}};
  for (const auto& [tag, value] : optional_fields) {
    if (!value.empty()) {
      append_adif_field(out, tag, value);
    }
  }
  // ADIF's FREQ is in MHz; a text that is not a finite number leaves the field out.
  if (const std::optional<double> hz = parse_finite_double(row.freq)) {
    append_adif_field(out, "FREQ", fmt::format("{:.6f}", *hz / 1000000.0));
  }
  if (!row.comment.empty()) {
    append_adif_field(out, "COMMENT", row.comment);
  }
  if (!row.name.empty()) {
    append_adif_field(out, "NAME", row.name);
  }
  out += "<EOR>\n";
}

void append_csv_header(std::string& out) {
  out += "CALL;MODE;QSO_DATE;TIME_ON;RST_SENT;RST_RCVD;BAND;FREQ;COMMENT;NAME;TX_PWR;COUNTRY\n";
}

void append_csv_line(std::string& out, const ExportRow& row) {
  const std::string_view fields[] = {row.call,     row.mode,     row.qso_date,      row.time_on,
                                     row.rst_sent, row.rst_rcvd, export_band(row),  row.freq,
                                     row.comment,  row.name,     row.tx_pwr,        row.country};
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) {
      out += ';';
    }
    first = false;
    append_csv_field(out, field);
  }
  out += '\n';
}

}  // namespace rigpanel::logbook
