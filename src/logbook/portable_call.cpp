#include "logbook/portable_call.h"

#include <algorithm>
#include <array>

#include "logbook/like_match.h"

namespace rigpanel::logbook {

namespace {

// Folded. Before the call the same letters are prefixes ("M/DL1ABC" is England, "MM/DL1ABC"
// Scotland), so only later parts are read as modifiers.
constexpr std::array<std::string_view, 7> MODIFIERS = {"p", "m", "a", "b", "lh", "qrp", "qrpp"};
constexpr std::array<std::string_view, 2> NO_COUNTRY = {"mm", "am"};

bool is_in(std::string_view folded, const auto& list) {
  return std::find(list.begin(), list.end(), folded) != list.end();
}

bool is_lone_digit(std::string_view part) { return part.size() == 1 && part[0] >= '0' && part[0] <= '9'; }

}  // namespace

PortableCall split_portable_call(std::string_view call) {
  PortableCall result;
  std::vector<std::string_view> parts;
  bool first = true;
  for (std::size_t from = 0; from <= call.size();) {
    const std::size_t slash = std::min(call.find('/', from), call.size());
    const std::string_view part = call.substr(from, slash - from);
    from = slash + 1;
    if (!first) {
      const std::string folded = fold_ascii(part);
      if (is_in(folded, NO_COUNTRY)) {
        return PortableCall{{}, {}, true};
      }
      if (is_in(folded, MODIFIERS) || is_lone_digit(part)) continue;
    }
    first = false;
    if (!part.empty()) parts.push_back(part);
  }
  if (parts.empty()) return result;
  // The last of the longest parts is the home call.
  auto home = parts.begin();
  for (auto it = parts.begin(); it != parts.end(); ++it) {
    if (it->size() >= home->size()) home = it;
  }
  result.home = *home;
  parts.erase(home);
  std::stable_sort(parts.begin(), parts.end(),
                   [](std::string_view a, std::string_view b) { return a.size() < b.size(); });
  parts.resize(std::min(parts.size(), MAX_PREFIXES));
  result.prefixes = std::move(parts);
  return result;
}

}  // namespace rigpanel::logbook
