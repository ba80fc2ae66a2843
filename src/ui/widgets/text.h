#pragma once
// Text rules that need neither ImGui nor the database, shared by the LOG tab, the MEMORY tab and
// the VFO row: upper-casing and the grouping of frequency digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rigpanel::ui {

// Unicode upper case, code point by code point (plus "ß" as "SS"). Bytes that are not valid UTF-8
// are kept as they are.
[[nodiscard]] std::string to_upper(std::string_view text);

// 14074000 as "14.074.000".
[[nodiscard]] std::string group_thousands(std::uint64_t value);

}  // namespace rigpanel::ui
