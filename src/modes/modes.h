#pragma once
// The built-in table of the radio's modes and the receive bandwidths each one offers, as
// (two-digit bandwidth id, Hz) pairs; the BW control steps through them.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rigpanel::modes {

struct RadioMode {
  std::string mode;     // the panel's name, matched byte for byte
  std::string mode_id;  // the radio's mode code
  bool is_virtual = false;
  bool is_narrow = false;
  std::string modulation;
  std::string default_bandwidth_id;
  std::map<std::string, std::uint32_t> bandwidths;  // id text -> Hz, walked in key text order
};

using BandwidthList = std::vector<std::pair<std::uint8_t, std::uint32_t>>;

// The table as JSON text: an array of 35 objects with the seven fields of RadioMode.
extern const std::string_view RADIO_MODES_JSON;

// Parses a mode table; any missing key, wrong type or syntax error gives an empty list.
std::vector<RadioMode> parse_radio_modes(std::string_view json);

// The parsed built-in table, made on first use (safe from any thread) and never freed.
struct RadioModeTable {
  const std::vector<RadioMode>& get() const;
  auto begin() const { return get().begin(); }
  auto end() const { return get().end(); }
};
inline constexpr RadioModeTable RADIO_MODES{};

// The widths of the first entry named `mode` (with "-N" appended when narrow), sorted by id then Hz;
// ids that are not a decimal number up to 255 are left out. No such entry gives [(13, 2400)].
BandwidthList get_available_bandwidths(const std::vector<RadioMode>& modes, std::string_view mode, bool narrow);

// The same lookup in the built-in table.
BandwidthList get_available_bandwidths(std::string_view mode, bool narrow);

}  // namespace rigpanel::modes
