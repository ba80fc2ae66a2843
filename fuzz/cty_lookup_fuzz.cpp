// Feeds arbitrary bytes to the country lookup as a callsign (against a small real cty.db with
// wildcard prefixes and exact calls), and to the text rules around it: the split of portable calls,
// the country file reader, the LAST QSO text and the number readers. Results must keep their
// documented shapes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "logbook/bands.h"
#include "logbook/country_lookup.h"
#include "logbook/cty_dat.h"
#include "logbook/log_text.h"
#include "logbook/portable_call.h"

namespace {

using namespace rigpanel::logbook;

constexpr std::string_view FIXTURE =
    "Spain: 14: 37: EU: 40.32: 3.43: -1.0: EA:\n  EA,EB,=EA8/DL1ABC,E%;\n"
    "Canary Islands: 33: 36: AF: 28.32: 15.85: 0.0: EA8:\n  EA8,EB8,V_2;\n"
    "Asiatic Russia: 17: 30: AS: 55.88: -84.08: -7.0: UA9:\n  UA9,UA0~-10.5~{EU};\n";

// The fixture database lives for the whole run and is removed at exit.
struct FixtureDb {
  FixtureDb() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cty-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    db = dir / "cty.db";
    std::string error;
    const auto data = parse_cty_dat(FIXTURE, error);
    if (!data || !write_cty_db(*data, db, error)) std::abort();
  }
  ~FixtureDb() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::filesystem::path db;
};

const FixtureDb& fixture() {
  static const FixtureDb instance;
  return instance;
}

void check_country(std::string_view key) {
  const std::string info = lookup_country(key, fixture().db);
  if (key.empty() && !info.empty()) std::abort();
  // cty.db holds UTC offsets: the fixture's hours west with their sign turned.
  if (!info.empty() && info != "Spain (EU / 1)" && info != "Canary Islands (AF / 0)" &&
      info != "Asiatic Russia (AS / 7)" && info != "Asiatic Russia (EU / 10.5)") {
    std::abort();
  }
}

// Every part is a piece of the call between slashes; the home call is the longest of them.
void check_portable_call(std::string_view call) {
  const PortableCall split = split_portable_call(call);
  if (split.no_country && (!split.home.empty() || !split.prefixes.empty())) std::abort();
  if ((split.home.empty() && !split.prefixes.empty()) || split.prefixes.size() > MAX_PREFIXES) std::abort();
  if (call.find('/') == std::string_view::npos && !split.no_country && split.home != call) std::abort();
  for (const std::string_view part : split.prefixes) {
    if (part.empty() || part.find('/') != std::string_view::npos || part.size() > split.home.size() ||
        part.data() < call.data() || part.data() + part.size() > call.data() + call.size()) {
      std::abort();
    }
  }
}

void check_last_qso(std::string_view text) {
  const std::string shown = format_last_qso(text);
  if ((text.size() == 13 || text.size() == 15) && shown != text) {
    if (shown.size() != 16 || shown[4] != '-' || shown[7] != '-' || shown[13] != ':') std::abort();
  } else if (shown != text) {
    std::abort();
  }
}

void check_numbers(std::string_view text) {
  if (const auto hz = parse_u32_plus(text)) {
    if (parse_u64_plus(text) != std::optional<std::uint64_t>(*hz)) std::abort();
    (void)freq_to_adif_band(*hz);
  }
  if (const auto value = parse_finite_double(text)) {
    if (!std::isfinite(*value)) std::abort();
    const std::string info = format_country_info("X", "Y", *value);
    if (info.rfind("X (Y / ", 0) != 0 || info.back() != ')') std::abort();
    // The offset is plain decimal text that reads back as the very same double.
    const std::string_view offset = std::string_view(info).substr(7, info.size() - 8);
    if (offset.find_first_of("eE") != std::string_view::npos) std::abort();
    const auto back = parse_finite_double(offset);
    if (!back || std::memcmp(&*back, &*value, sizeof(double)) != 0) std::abort();
  }
}

void check_cty_dat(std::string_view text) {
  std::string error;
  const auto data = parse_cty_dat(text, error);
  if (!data) {
    if (error.empty()) std::abort();
    return;
  }
  for (const CtyPrefix& prefix : data->prefixes) {
    if (prefix.text.empty() || prefix.entity >= data->entities.size()) std::abort();
  }
  for (const CtyEntity& entity : data->entities) {
    if (entity.country.empty() || entity.continent.empty() || !std::isfinite(entity.time_offset)) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_country(input);
  check_portable_call(input);
  check_last_qso(input);
  check_numbers(input);
  check_cty_dat(input);
  return 0;
}
