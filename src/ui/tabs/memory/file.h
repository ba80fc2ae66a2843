#pragma once
// Memory files and the rules on their rows that need no ImGui: reading a file, the text a value is
// searched by, the search filter and the sort order. A fuzz target builds this part on its own.
//
// A memory file holds one JSON array; each element is a row, meant to be an object with "freq"
// (Hz, a non-negative integer), "mode" and "name". Elements of any other kind stay in the list.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rigpanel::ui::tabs::memory {

using Json = nlohmann::json;

// Files past this size are refused before they are read.
inline constexpr std::size_t MEMORY_FILE_MAX_BYTES = 4u << 20;
// Arrays and objects nested deeper than this are refused before anything walks them.
inline constexpr std::size_t MEMORY_FILE_MAX_DEPTH = 64;

// The elements of a memory text's top-level array; empty when the text is not UTF-8 (a byte-order
// mark or a NUL byte included), is not exactly one JSON value between blanks, tabs, CR and LF,
// nests too deep or is not an array.
[[nodiscard]] std::vector<Json> parse_memory_text(std::string_view text);

// The file's rows as parse_memory_text reads them; empty when the path is not a regular file (a
// FIFO or a device is never opened for reading in a way that can block), cannot be read or is
// larger than MEMORY_FILE_MAX_BYTES.
[[nodiscard]] std::vector<Json> read_memory_file(const std::filesystem::path& path);

// Unicode lower case, code point by code point; bytes that are not UTF-8 are kept.
[[nodiscard]] std::string lower_text(std::string_view text);

// The text a value is searched by: a number as the shortest decimal that reads back as the same
// double, never with an exponent (14074000, 7.074, -5); a string as it is; anything else as its
// compact JSON.
[[nodiscard]] std::string memory_value_text(const Json& value);

// An empty search matches every element; any other matches an object one of whose values (not
// keys) contains it, both in lower case.
[[nodiscard]] bool memory_row_matches(const Json& row, std::string_view search);
// The same with the search already in lower case and not empty.
[[nodiscard]] bool memory_row_matches_lower(const Json& row, std::string_view lower_search);

// "freq" when it is a non-negative integer, else 0.
[[nodiscard]] std::uint64_t memory_row_freq(const Json& row);
// The text under `key` when it is a string, else empty.
[[nodiscard]] std::string_view memory_row_text(const Json& row, std::string_view key);

// Where a row stands in the order of one column. Numbers compare as doubles, texts by their lower
// case bytes; numbers come before texts, and rows without the key (non-objects included) come last
// in either direction, so mixed columns still sort in a consistent order.
struct MemorySortKey {
  enum class Kind : std::uint8_t { Number, Text, Missing };
  Kind kind = Kind::Missing;
  double number = 0.0;
  std::string text;
};
[[nodiscard]] MemorySortKey memory_sort_key(const Json& row, std::string_view column);
// Strictly before in the given direction; equal keys are never before each other.
[[nodiscard]] bool memory_key_before(const MemorySortKey& a, const MemorySortKey& b, bool ascending);
[[nodiscard]] bool memory_row_less(const Json& a, const Json& b, std::string_view column, bool ascending);

}  // namespace rigpanel::ui::tabs::memory
