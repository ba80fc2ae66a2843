/*
 * Picks per-region band data: region 1 uses each band's region-1 start and range, and every other
 * value uses the other plan. current_band_label scans BAND_TABLE in order and returns the first
 * band whose inclusive range holds the frequency.
 */
#include "ui/right/band_plan.h"

namespace rigpanel::ui {
namespace {

constexpr std::uint8_t REGION_1 = 1;

}  // namespace

std::uint32_t band_start_hz(const Band& band, std::uint8_t iaru_region) {
  return iaru_region == REGION_1 ? band.start_hz_region1 : band.start_hz_other;
}

const BandRange& band_range(const Band& band, std::uint8_t iaru_region) {
  return iaru_region == REGION_1 ? band.region1 : band.other;
}

std::optional<std::string_view> current_band_label(std::uint32_t hz, std::uint8_t iaru_region) {
  for (const Band& band : BAND_TABLE) {
    if (band_range(band, iaru_region).holds(hz)) return band.meters;
  }
  return std::nullopt;
}

std::string_view band_button_text(const Band& band, std::string_view band_format) {
  // Compares for "mhz" exactly, so any other string, including an empty one, gives the meters
  // name.
  return band_format == "mhz" ? band.mhz : band.meters;
}

}  // namespace rigpanel::ui
