/*
 * Pins the logbook's text helpers through tables of cases, each row pairing an input with its
 * exact result and printing the input on failure. They cover strict unsigned and finite-double
 * parsing, the mapping from a header title to a sort column, the cutting of a stored date-time for
 * display, and the lookup from a frequency to a band. The band tests check both edges of every
 * listed band, its midpoint and one hertz outside each edge.
 */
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
  // One table serves both parsers: the 32-bit one gives nullopt from 4294967296 up while the
  // 64-bit one holds to 18446744073709551615; both take at most one leading plus and reject a
  // minus, spaces, fractions and letters.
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
  // Unlike the unsigned parsers, a minus, an exponent and a leading dot are accepted; infinities,
  // NaN, "1e400" (beyond the double range), trailing units and hex text all give nullopt.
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

// Only exact upper-case titles map to a column; any other label, lower-case "id" and the injected
// text included, falls back to qso_date, so the result is one of the fixed column names.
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
  // A 15-byte text drops its seconds: "20240115 143210" becomes "2024-01-15 14:32", and the
  // 13-byte form without seconds gives the same.
  EXPECT_EQ(format_last_qso("20240115 143210"), "2024-01-15 14:32");
  EXPECT_EQ(format_last_qso("20240115 1432"), "2024-01-15 14:32");
  EXPECT_EQ(format_last_qso(" "), " ");
  // 14 and 16 bytes, one off either accepted length, come back untouched.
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

TEST(FreqToAdifBand, EveryBandHoldsBothEdgesAndNothingJustOutside) {
  struct Band {
    std::uint32_t from_hz;
    std::uint32_t to_hz;
    std::string_view name;
  };
  const Band bands[] = {
      {135700, 137800, "2190m"},     {472000, 479000, "630m"},      {501000, 504000, "560m"},
      {1800000, 2000000, "160m"},    {3500000, 4000000, "80m"},     {5060000, 5450000, "60m"},
      {7000000, 7300000, "40m"},     {10100000, 10150000, "30m"},   {14000000, 14350000, "20m"},
      {18068000, 18168000, "17m"},   {21000000, 21450000, "15m"},   {24890000, 24990000, "12m"},
      {28000000, 29700000, "10m"},   {50000000, 54000000, "6m"},    {70000000, 71000000, "4m"},
  };
  for (const Band& band : bands) {
    EXPECT_EQ(freq_to_adif_band(band.from_hz), band.name) << band.from_hz;
    EXPECT_EQ(freq_to_adif_band(band.to_hz), band.name) << band.to_hz;
    // The midpoint cannot overflow, since the largest sum, 70000000 + 71000000, is far below the
    // 32-bit limit; for 20m, 14000000 + 14350000 halves to 14175000.
    EXPECT_EQ(freq_to_adif_band((band.from_hz + band.to_hz) / 2), band.name) << band.name;
    // from_hz - 1 never wraps because the lowest edge is 135700.
    EXPECT_EQ(freq_to_adif_band(band.from_hz - 1), "") << band.from_hz - 1;
    EXPECT_EQ(freq_to_adif_band(band.to_hz + 1), "") << band.to_hz + 1;
  }
}

}  // namespace
}  // namespace rigpanel::logbook
