#pragma once
// Reading a country file in the CTY.DAT format and writing the "cty.db" that the country lookup
// reads. Used by the build's converter, not by the running program.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigpanel::logbook {

struct CtyEntity {
  std::string country;
  std::string continent;
  double time_offset = 0.0;  // as the file gives it: hours, positive west of Greenwich
  std::string primary_prefix;

  bool operator==(const CtyEntity&) const = default;
};

struct CtyPrefix {
  std::string text;     // a callsign prefix, or a whole callsign when exact
  bool exact = false;   // "=" entries name one callsign, not a prefix
  std::size_t entity = 0;  // index into CtyData::entities

  bool operator==(const CtyPrefix&) const = default;
};

struct CtyData {
  std::vector<CtyEntity> entities;
  std::vector<CtyPrefix> prefixes;
};

// Parses the whole file. Entries that override the continent ({EU}) or the time offset (~-1.0~)
// get an entity of their own with the overridden values; zone and position overrides are dropped.
// nullopt with a message naming the record when the file is malformed.
std::optional<CtyData> parse_cty_dat(std::string_view text, std::string& error);

// Writes data as a new SQLite database at file (replacing it); tables `entities`, `prefixes` and
// `exact_calls`. The entities' time offsets are written as UTC offsets, positive east of
// Greenwich. False with a message on any failure.
bool write_cty_db(const CtyData& data, const std::filesystem::path& file, std::string& error);

}  // namespace rigpanel::logbook
