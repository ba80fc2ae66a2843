#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace rigpanel::logbook {

struct AdifBand {
  std::uint32_t from_hz;
  std::uint32_t to_hz;
  std::string_view name;
};

// Both bounds belong to the band; searched in this order.
inline constexpr std::array<AdifBand, 15> ADIF_BANDS{{
    {135700, 137800, "2190m"},
    {472000, 479000, "630m"},
    {501000, 504000, "560m"},
    {1800000, 2000000, "160m"},
    {3500000, 4000000, "80m"},
    {5060000, 5450000, "60m"},
    {7000000, 7300000, "40m"},
    {10100000, 10150000, "30m"},
    {14000000, 14350000, "20m"},
    {18068000, 18168000, "17m"},
    {21000000, 21450000, "15m"},
    {24890000, 24990000, "12m"},
    {28000000, 29700000, "10m"},
    {50000000, 54000000, "6m"},
    {70000000, 71000000, "4m"},
}};

// The ADIF band holding freq_hz, or the empty text outside every band.
constexpr std::string_view freq_to_adif_band(std::uint32_t freq_hz) {
  for (const AdifBand& band : ADIF_BANDS) {
    if (freq_hz >= band.from_hz && freq_hz <= band.to_hz) {
      return band.name;
    }
  }
  return {};
}

}  // namespace rigpanel::logbook
