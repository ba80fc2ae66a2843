#pragma once
// The amateur bands of the BAND buttons: where each button tunes to and which frequencies light it,
// by IARU region. Plain data and lookups; no ImGui.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rigpanel::ui {

// Both ends belong to the band.
struct BandRange {
  std::uint32_t low_hz = 0;
  std::uint32_t high_hz = 0;
  [[nodiscard]] constexpr bool holds(std::uint32_t hz) const { return hz >= low_hz && hz <= high_hz; }
};

struct Band {
  std::string_view meters;  // "40m": the button's name, and its text by default
  std::string_view mhz;     // "7": its text when the band format is "mhz"
  std::uint32_t start_hz_region1;
  std::uint32_t start_hz_other;
  BandRange region1;
  BandRange other;  // regions 2 and 3, and any other value
};

// In button order, three rows of BANDS_PER_ROW.
inline constexpr std::array<Band, 12> BAND_TABLE{{
    {"160m", "1.8", 1810000, 1800000, {1810000, 2000000}, {1800000, 2000000}},
    {"80m", "3.5", 3500000, 3500000, {3500000, 3800000}, {3500000, 4000000}},
    {"60m", "5", 5351500, 5351500, {5350000, 5367000}, {5350000, 5367000}},
    {"40m", "7", 7000000, 7000000, {7000000, 7200000}, {7000000, 7300000}},
    {"30m", "10", 10100000, 10100000, {10100000, 10150000}, {10100000, 10150000}},
    {"20m", "14", 14000000, 14000000, {14000000, 14350000}, {14000000, 14350000}},
    {"17m", "18", 18068000, 18068000, {18068000, 18168000}, {18068000, 18168000}},
    {"15m", "21", 21000000, 21000000, {21000000, 21450000}, {21000000, 21450000}},
    {"12m", "24.5", 24890000, 24890000, {24890000, 24990000}, {24890000, 24990000}},
    {"10m", "28", 28000000, 28000000, {28000000, 29700000}, {28000000, 29700000}},
    {"6m", "50", 50000000, 50000000, {50000000, 52000000}, {50000000, 54000000}},
    {"4m", "70", 70000000, 70000000, {70000000, 70500000}, {70000000, 70500000}},
}};
inline constexpr std::size_t BANDS_PER_ROW = 4;

// Region 1 is Europe, Africa and the Middle East; every other value uses the plan of regions 2 and 3.
[[nodiscard]] std::uint32_t band_start_hz(const Band& band, std::uint8_t iaru_region);
[[nodiscard]] const BandRange& band_range(const Band& band, std::uint8_t iaru_region);

// The meters name of the band that holds `hz` in the region's plan; none outside every band.
[[nodiscard]] std::optional<std::string_view> current_band_label(std::uint32_t hz, std::uint8_t iaru_region);

// The button text: the MHz name only for the format "mhz" exactly, else the meters name.
[[nodiscard]] std::string_view band_button_text(const Band& band, std::string_view band_format);

}  // namespace rigpanel::ui
