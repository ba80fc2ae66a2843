#pragma once
// Small text rules of the logbook that need no database: number reading, the sort-label map and the
// LAST QSO text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rigpanel::logbook {

// Decimal digits with an optional leading "+", nothing else; nullopt when the text is not that or
// does not fit.
std::optional<std::uint64_t> parse_u64_plus(std::string_view text);
std::optional<std::uint32_t> parse_u32_plus(std::string_view text);

// A decimal floating point text (optional sign, exponent allowed) that is finite; "inf", "nan",
// 1e400 and anything with trailing bytes give nullopt.
std::optional<double> parse_finite_double(std::string_view text);

// The SQL column that a table header label sorts by. Only names from a fixed table come out, so a
// label can never reach the SQL text.
std::string_view sort_column_sql(std::string_view label);

// "YYYYMMDD HHMM[SS]" (13 or 15 bytes) as "YYYY-MM-DD HH:MM"; any other text unchanged, NULL empty.
std::string format_last_qso(std::optional<std::string_view> newest);

}  // namespace rigpanel::logbook
