#pragma once
// The country of a callsign, read from the read-only "cty.db" beside the executable.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rigpanel::logbook {

inline constexpr std::string_view COUNTRY_DB_NAME = "cty.db";

// "cty.db" in the folder of exe; plain "cty.db" (the working directory) when exe is unknown.
std::filesystem::path country_db_path_for(const std::optional<std::filesystem::path>& exe);

// The same for the running executable (/proc/self/exe).
std::filesystem::path country_db_path();

// "{country} ({continent} / {offset})", the offset as its shortest exact decimal text.
std::string format_country_info(std::string_view country, std::string_view continent,
                                double time_offset);

// The country text of the longest stored prefix that key starts with, or empty: for an empty key,
// a missing or unreadable database, no match or an unusable row. A call with "/" is looked up by
// the part that names where it is worked from (split_portable_call): the first of its prefixes that
// the list knows, else the home call; "/MM" and "/AM" give no country. A whole call the list names
// (exact_calls) wins over any prefix. The database is opened for this lookup only.
std::string lookup_country(std::string_view key, const std::filesystem::path& db);

}  // namespace rigpanel::logbook
