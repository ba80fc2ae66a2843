#pragma once
// How a callsign written with "/" splits for the country lookup, the way loggers read such calls:
// "W1AW/KH6" and "KH6/W1AW" are W1AW in Hawaii, "G3ABC/P" is G3ABC at home. No database here:
// whether a part names a country is for the lookup to find out.
#include <cstddef>
#include <string_view>
#include <vector>

namespace rigpanel::logbook {

// A call has a prefix or two; beyond that a text is garbage, and each part tried costs a query.
inline constexpr std::size_t MAX_PREFIXES = 4;

struct PortableCall {
  // The operator's own call: the longest part left, the later one of equal length ("KH6/VE3" is
  // VE3 in Hawaii, the prefix written first as usual); the whole text when it holds no "/", empty
  // when no part is left.
  std::string_view home;
  // The other parts, shortest first (equal lengths in written order), at most MAX_PREFIXES: the
  // first that is a prefix in the country list gives the country, else the home call does.
  std::vector<std::string_view> prefixes;
  // "/MM" or "/AM" after the call: maritime or aeronautical mobile, in no country.
  bool no_country = false;
};

// Empty parts are dropped, and so are the usual modifiers after the first part ("/P", "/M", "/A",
// "/B", "/LH", "/QRP", "/QRPP", a lone digit), in either case: they name no country.
PortableCall split_portable_call(std::string_view call);

}  // namespace rigpanel::logbook
