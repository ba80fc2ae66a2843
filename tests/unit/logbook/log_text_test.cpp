#include "logbook/log_text.h"

#include <gtest/gtest.h>

#include "logbook/bands.h"

namespace rigpanel::logbook {
namespace {

TEST(ParseUnsigned, AcceptsDigitsWithOneOptionalPlus) {
  struct Case {
    std::string_view text;
    std::optional<std::uint64_t> u64;
    std::optional<std::uint32_t> u32;
  };
  const Case cases[] = {
      {"14074000", 14074000U, 14074000U},
      {"+7000", 7000U, 7000U},
      {"0", 0U, 0U},
      {"4294967295", 4294967295U, 4294967295U},
      {"4294967296", 4294967296U, std::nullopt},
      {"18446744073709551615", 18446744073709551615ULL, std::nullopt},
      {"18446744073709551616", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"++5", std::nullopt, std::nullopt},
      {"-5", std::nullopt, std::nullopt},
      {" 5", std::nullopt, std::nullopt},
      {"5 ", std::nullopt, std::nullopt},
      {"14.074", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_u64_plus(c.text), c.u64) << c.text;
    EXPECT_EQ(parse_u32_plus(c.text), c.u32) << c.text;
  }
}

TEST(ParseFiniteDouble, AcceptsPlainNumbersOnly) {
  struct Case {
    std::string_view text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"14074000", 14074000.0}, {"+7000", 7000.0}, {"-5", -5.0},     {"1.5e6", 1.5e6},
      {".5", 0.5},              {"", std::nullopt}, {"+", std::nullopt}, {"+-5", std::nullopt},
      {"inf", std::nullopt},    {"nan", std::nullopt}, {"1e400", std::nullopt},
      {"14074000 Hz", std::nullopt}, {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_finite_double(c.text), c.value) << c.text;
  }
}

TEST(SortColumnSql, MapsHeaderTitlesAndFallsBackToTheDate) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ID", "id"},          {"DATE", "qso_date"},    {"TIME", "time_on"},   {"CALL", "call"},
      {"MODE", "mode"},      {"BAND", "band"},        {"FREQ", "freq"},      {"NAME", "name"},
      {"PWR", "tx_pwr"},     {"SNT", "rst_sent"},     {"RCV", "rst_rcvd"},   {"COMMENT", "comment"},
      {"COUNTRY", "qso_date"}, {" ", "qso_date"},     {"", "qso_date"},      {"id", "qso_date"},
      {"id; DROP TABLE log", "qso_date"},
  };
  for (const auto& [label, column] : cases) {
    EXPECT_EQ(sort_column_sql(label), column) << label;
  }
}

TEST(FormatLastQso, CutsThirteenAndFifteenByteTextsOnly) {
  EXPECT_EQ(format_last_qso(std::nullopt), "");
  EXPECT_EQ(format_last_qso("20240115 143210"), "2024-01-15 14:32");
  EXPECT_EQ(format_last_qso("20240115 1432"), "2024-01-15 14:32");
  EXPECT_EQ(format_last_qso(" "), " ");
  EXPECT_EQ(format_last_qso("20240115 14321"), "20240115 14321");
  EXPECT_EQ(format_last_qso("20240115 1432100"), "20240115 1432100");
  // 13 bytes, but byte 4 is inside "é": shown as stored rather than cut in two.
  EXPECT_EQ(format_last_qso("202\xC3\xA9" "115 1432"), "202\xC3\xA9" "115 1432");
  // A two-byte character that sits whole inside one piece is fine.
  EXPECT_EQ(format_last_qso("2024\xC3\xA9" "15 1432"), "2024-\xC3\xA9-15 14:32");
}

TEST(FreqToAdifBand, BoundsBelongToTheBand) {
  const std::pair<std::uint32_t, std::string_view> cases[] = {
      {14000000, "20m"}, {14350000, "20m"}, {14350001, ""}, {13999999, ""}, {135700, "2190m"},
      {137800, "2190m"}, {0, ""},           {7074000, "40m"}, {50313000, "6m"}, {71000000, "4m"},
      {99000000, ""},    {4294967295U, ""},
  };
  for (const auto& [hz, band] : cases) {
    EXPECT_EQ(freq_to_adif_band(hz), band) << hz;
  }
}

}  // namespace
}  // namespace rigpanel::logbook
