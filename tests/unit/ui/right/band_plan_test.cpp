/*
 * Checks the band plan with table-driven cases. current_band_label matches a frequency to a band
 * for a given region, counting both band edges as inside. band_start_hz differs between regions
 * only for 160m. band_button_text shows a MHz label only for the exact format string "mhz".
 */
#include "ui/right/band_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace rigpanel::ui {
namespace {

TEST(BandPlan, CurrentBandFollowsTheRegionsPlanWithBothEndsIncluded) {
  // A region of 0 or 3 is included, as well as 1 and 2.
  const struct {
    std::uint32_t hz;
    std::uint8_t region;
    std::optional<std::string_view> band;
  } cases[] = {
      {1805000, 1, std::nullopt}, {1805000, 2, "160m"},       {1810000, 1, "160m"},
      {2000000, 1, "160m"},       {2000001, 2, std::nullopt}, {3900000, 1, std::nullopt},
      {3900000, 2, "80m"},        {3800000, 1, "80m"},        {5351500, 1, "60m"},
      {7250000, 1, std::nullopt}, {7250000, 3, "40m"},        {7200000, 1, "40m"},
      {10150000, 1, "30m"},       {10150001, 1, std::nullopt}, {14074000, 1, "20m"},
      {18100000, 2, "17m"},       {21450000, 1, "15m"},       {24940000, 1, "12m"},
      {29700000, 1, "10m"},       {53000000, 1, std::nullopt}, {53000000, 2, "6m"},
      {54000000, 0, "6m"},        {70500000, 1, "4m"},        {70500001, 1, std::nullopt},
      {0, 1, std::nullopt},       {4294967295u, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(current_band_label(c.hz, c.region), c.band) << c.hz << " Hz in region " << int(c.region);
  }
}

// For each band other than 160m, the expected starts come from the table's own fields, so only
// 160m is pinned to a number.
TEST(BandPlan, StartsDifferOnlyOn160mOutsideRegion1) {
  for (const Band& band : BAND_TABLE) {
    const bool top_band = band.meters == "160m";
    EXPECT_EQ(band_start_hz(band, 1), top_band ? 1810000u : band.start_hz_other) << band.meters;
    EXPECT_EQ(band_start_hz(band, 2), top_band ? 1800000u : band.start_hz_region1) << band.meters;
    // Every start lights its own button in both plans.
    EXPECT_EQ(current_band_label(band_start_hz(band, 1), 1), band.meters);
    EXPECT_EQ(current_band_label(band_start_hz(band, 2), 2), band.meters);
  }
  // Region 3 gets the same 160m start of 1800000 as region 2.
  EXPECT_EQ(band_start_hz(BAND_TABLE[0], 3), 1800000u);
}

TEST(BandPlan, ButtonTextIsMhzOnlyForTheExactFormatMhz) {
  const Band& twelve = BAND_TABLE[8];
  EXPECT_EQ(band_button_text(twelve, "mhz"), "24.5");
  // Any other spelling, including other case, a trailing space or an empty string, falls back to
  // the meters label.
  for (const std::string_view format : {"meters", "MHz", "mhz ", "", "MHZ"}) {
    EXPECT_EQ(band_button_text(twelve, format), "12m") << '"' << format << '"';
  }
  EXPECT_EQ(band_button_text(BAND_TABLE[0], "mhz"), "1.8");
  // Whole MHz values print with no decimal ("70"), others with one ("1.8").
  EXPECT_EQ(band_button_text(BAND_TABLE[11], "mhz"), "70");
}

}  // namespace
}  // namespace rigpanel::ui
