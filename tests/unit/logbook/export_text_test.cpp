/*
 * Tests ADIF and CSV export of ExportRow: a header with a UTC creation time, and records of
 * <TAG:length>value tags. The band comes from the frequency when that names one, panel modes are
 * mapped to an ADIF mode and submode, and CSV lines are semicolon-separated and quoted only when
 * needed. row_with fixes date and time, and adif_record and csv_line wrap the append functions to
 * return their text.
 */
#include "logbook/export_text.h"

#include <gtest/gtest.h>

namespace rigpanel::logbook {
namespace {

ExportRow row_with(std::string call, std::string mode, std::string freq, std::string band = {}) {
  ExportRow row;
  row.call = std::move(call);
  row.mode = std::move(mode);
  row.qso_date = "20240115";
  row.time_on = "143210";
  row.freq = std::move(freq);
  row.band = std::move(band);
  return row;
}

std::string adif_record(const ExportRow& row) {
  std::string out;
  append_adif_record(out, row);
  return out;
}

std::string csv_line(const ExportRow& row) {
  std::string out;
  append_csv_line(out, row);
  return out;
}

TEST(AdifHeader, NamesVersionProgramAndUtcCreationTime) {
  // 2024-01-15 14:32:10 UTC; the tests run in Europe/Berlin, where it is 15:32.
  std::string out;
  // 1705329130 seconds since the Unix epoch is 2024-01-15 14:32:10 UTC, which the timestamp below
  // must show.
  append_adif_header(out, 1705329130);
  EXPECT_EQ(out,
            "ADIF Export\n<ADIF_VER:5>3.1.7\n<CREATED_TIMESTAMP:15>20240115 143210\n"
            "<PROGRAMID:8>RIGPANEL\n<PROGRAMVERSION:5>1.0.0\n<EOH>\n");
}

// FREQ is in MHz with six decimals: 14074000 Hz gives 14.074000 and 7000 Hz gives 0.007000. Since
// 7000 Hz names no band, the stored 40m is kept. Tag lengths count bytes: the 12-letter name is 14
// bytes. TX power and country are not written.
TEST(AdifRecord, WritesTheMandatoryFieldsAndOnlyNonEmptyOthers) {
  EXPECT_EQ(adif_record(row_with("N0CALL", "SSB", "14074000")),
            "<CALL:6>N0CALL <MODE:3>SSB <QSO_DATE:8>20240115 <TIME_ON:6>143210 <BAND:3>20m "
            "<FREQ:9>14.074000 <EOR>\n");

  ExportRow full = row_with("DL1ABC", "CW-U", "7000", "40m");
  full.rst_sent = "599";
  full.rst_rcvd = "579";
  full.comment = "tnx";
  full.name = "J\xC3\xBCrgen J\xC3\xA4ger";  // Jürgen Jäger: two letters of two bytes each
  full.tx_pwr = "100";
  full.country = "Fed. Rep. of Germany";
  EXPECT_EQ(adif_record(full),
            "<CALL:6>DL1ABC <MODE:2>CW <QSO_DATE:8>20240115 <TIME_ON:6>143210 <RST_SENT:3>599 "
            "<RST_RCVD:3>579 <BAND:3>40m <FREQ:8>0.007000 <COMMENT:3>tnx "
            "<NAME:14>J\xC3\xBCrgen J\xC3\xA4ger <EOR>\n");

  // A contact saved without NEW still carries the four mandatory tags.
  ExportRow bare;
  bare.call = "N0CALL";
  EXPECT_EQ(adif_record(bare),
            "<CALL:6>N0CALL <MODE:0> <QSO_DATE:0> <TIME_ON:0> <EOR>\n");
}

// A frequency naming a band overrides the stored band, and a leading '+' still parses. Text such
// as "14.074 MHz" or "inf" drops FREQ and keeps the stored band. nan and 1e400 with no band leave
// both out, and 5000000000 Hz gives FREQ but no band.
TEST(AdifRecord, BandFollowsTheFrequencyWhenItNamesOne) {
  struct Case {
    std::string freq;
    std::string stored_band;
    std::string expected_tail;
  };
  const Case cases[] = {
      {"14074000", "40m", "<BAND:3>20m <FREQ:9>14.074000 <EOR>\n"},
      {"+14074000", "40m", "<BAND:3>20m <FREQ:9>14.074000 <EOR>\n"},
      {"", "40m", "<BAND:3>40m <EOR>\n"},
      {"99000000", "40m", "<BAND:3>40m <FREQ:9>99.000000 <EOR>\n"},
      {"14.074 MHz", "20m", "<BAND:3>20m <EOR>\n"},
      {"inf", "20m", "<BAND:3>20m <EOR>\n"},
      {"nan", "", "<EOR>\n"},
      {"1e400", "", "<EOR>\n"},
      {"5000000000", "", "<FREQ:11>5000.000000 <EOR>\n"},
  };
  for (const Case& c : cases) {
    const std::string record = adif_record(row_with("N0CALL", "FM", c.freq, c.stored_band));
    const std::string head =
        "<CALL:6>N0CALL <MODE:2>FM <QSO_DATE:8>20240115 <TIME_ON:6>143210 ";
    EXPECT_EQ(record, head + c.expected_tail) << c.freq;
  }
}

// LSB and USB become SSB with their name as submode, and CW and RTTY variants lose their suffix
// without a submode. AM-N and FM-N fold into AM and FM, while unknown names, data modes and the
// empty name pass through.
TEST(AdifMode, MapsPanelNamesToTheAdifModeAndSubmode) {
  struct Case {
    std::string_view stored;
    std::string_view mode;
    std::string_view submode;
  };
  const Case cases[] = {
      {"SSB", "SSB", ""},     {"LSB", "SSB", "LSB"},   {"USB", "SSB", "USB"},
      {"CW-U", "CW", ""},     {"CW-L", "CW", ""},      {"AM", "AM", ""},
      {"AM-N", "AM", ""},     {"FM", "FM", ""},        {"FM-N", "FM", ""},
      {"RTTY-L", "RTTY", ""}, {"RTTY-U", "RTTY", ""},  {"PSK", "PSK", ""},
      {"DATA-U", "DATA-U", ""}, {"D-FM-N", "D-FM-N", ""}, {"UNK", "UNK", ""}, {"", "", ""},
  };
  for (const Case& c : cases) {
    const AdifMode mapped = adif_mode(c.stored);
    EXPECT_EQ(mapped.mode, c.mode) << c.stored;
    EXPECT_EQ(mapped.submode, c.submode) << c.stored;
  }
  // The SUBMODE tag follows MODE directly.
  EXPECT_EQ(adif_record(row_with("N0CALL", "USB", "")),
            "<CALL:6>N0CALL <MODE:3>SSB <SUBMODE:3>USB <QSO_DATE:8>20240115 <TIME_ON:6>143210 "
            "<EOR>\n");
}

TEST(Csv, HeaderAndPlainLinesAreSemicolonSeparatedWithLineFeeds) {
  std::string out;
  append_csv_header(out);
  EXPECT_EQ(out, "CALL;MODE;QSO_DATE;TIME_ON;RST_SENT;RST_RCVD;BAND;FREQ;COMMENT;NAME;TX_PWR;COUNTRY\n");

  ExportRow row = row_with("N0CALL", "USB", "14074000", "40m");
  row.rst_sent = "59";
  row.name = "Ann";
  row.country = "United States of America";
  // The mode stays the panel's name, the band follows the frequency, freq stays in Hz.
  EXPECT_EQ(csv_line(row), "N0CALL;USB;20240115;143210;59;;20m;14074000;;Ann;;United States of America\n");
}

// A field is quoted only when it holds ';', '"', '\n' or '\r', with inner quotes doubled; commas
// and single quotes stay bare.
TEST(Csv, QuotesOnlyFieldsThatWouldBreakTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"a;b", "\"a;b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"plain, with comma", "plain, with comma"},
      {"'single'", "'single'"},
  };
  for (const auto& [comment, field] : cases) {
    ExportRow row = row_with("N0CALL", "SSB", "14074000");
    row.comment = comment;
    EXPECT_EQ(csv_line(row), "N0CALL;SSB;20240115;143210;;;20m;14074000;" + field + ";;;\n")
        << comment;
  }
}

}  // namespace
}  // namespace rigpanel::logbook
