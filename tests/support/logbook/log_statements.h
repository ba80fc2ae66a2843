#pragma once
// The log table's count and list as the plain statements give them (their texts pinned in
// log_schema_test), read from the file with a connection of their own: what the store's answers
// are checked against.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigpanel::logbook::testing {

// "SELECT COUNT(*) FROM log" with the search clause when the search is not empty.
std::uint64_t count_statement(const std::filesystem::path& file, const std::string& search);

struct Limit {
  std::int64_t limit;
  std::int64_t offset;
};

// The ids of the list statement ordered by sort_order_sql of column, through
// LIMIT/OFFSET when given, keeping the rows the list shows: those with an integer id.
std::vector<std::int64_t> listed_ids(const std::filesystem::path& file, const std::string& search,
                                     std::string_view column, bool ascending, std::optional<Limit> limit);

}  // namespace rigpanel::logbook::testing
