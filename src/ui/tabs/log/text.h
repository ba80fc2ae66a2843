#pragma once
// The LOG tab's text rules, without ImGui or the database: the key of the lookups, the UTC stamp of
// NEW and UPDATE, and what the form and table show for the stored texts.
#include <ctime>
#include <string>
#include <string_view>

namespace rigpanel::ui::tabs::log {

// What the country and history lookups are keyed by: the call trimmed, then upper-cased.
[[nodiscard]] std::string lookup_key(std::string_view call);

// The mode as the logbook keeps it: upper case, with exactly "LSB" and "USB" as "SSB".
[[nodiscard]] std::string logbook_mode(std::string_view mode);

// now as UTC "%Y-%m-%d %H:%M:%S"; empty when the time cannot be broken down.
[[nodiscard]] std::string format_utc_datetime(std::time_t now);

// HH:MM of a "%Y-%m-%d %H:%M:%S" text; empty for anything shorter.
[[nodiscard]] std::string utc_time_text(std::string_view qso_datetime);

// A stored frequency in Hz, grouped; empty when it is not a plain unsigned number or is 0.
[[nodiscard]] std::string frequency_text(std::string_view freq);

// Table cells: YYYYMMDD as YYYY-MM-DD and HHMM[SS] as HH:MM; a text that is too short, or whose
// cuts would split a character, is shown as stored.
[[nodiscard]] std::string date_cell(std::string_view qso_date);
[[nodiscard]] std::string time_cell(std::string_view time_on);

// More than 20 characters: the first 20 and "...".
[[nodiscard]] std::string comment_cell(std::string_view comment);

}  // namespace rigpanel::ui::tabs::log
