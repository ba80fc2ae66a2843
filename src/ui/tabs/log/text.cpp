/*
 * Turns stored logbook texts into what the LOG tab keys its lookups by and shows: the lookup key,
 * the logbook's mode, a UTC stamp and its HH:MM, a grouped frequency, and the date, time and
 * comment cells. Each function is a pure text transform with no shared state. The cell functions
 * cut only at byte positions that begin a character, and otherwise return the stored text
 * unchanged.
 */
#include "ui/tabs/log/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "app/utf8.h"
#include "logbook/log_text.h"
#include "ui/widgets/text.h"

namespace rigpanel::ui::tabs::log {
namespace {

// Characters, not bytes, that comment_cell keeps before it adds the ellipsis.
constexpr std::size_t COMMENT_CHARS = 20;

// True when no cut position falls inside a multi-byte character.
bool cuts_on_boundaries(std::string_view text, std::initializer_list<std::size_t> cuts) {
  for (std::size_t cut : cuts) {
    // A cut at or past the end splits nothing, so only positions inside the text are checked.
    if (cut < text.size() && is_utf8_continuation(text[cut])) return false;
  }
  return true;
}

}  // namespace

std::string lookup_key(std::string_view call) { return to_upper(trim_unicode_space(call)); }

std::string logbook_mode(std::string_view mode) {
  std::string upper = to_upper(mode);
  if (upper == "LSB" || upper == "USB") return "SSB";
  return upper;
}

std::string format_utc_datetime(std::time_t now) {
  std::tm parts{};
  // gmtime_r fails for a time it cannot break down, and the empty result tells the caller so.
  if (gmtime_r(&now, &parts) == nullptr) return {};
  std::array<char, 32> text{};
  const std::size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &parts);
  return std::string(text.data(), n);
}

std::string utc_time_text(std::string_view qso_datetime) {
  // Bytes 11 to 15 hold HH:MM in the 19-byte stamp, and the text must be at least 17 bytes long
  // before they are taken.
  if (qso_datetime.size() < 17) return {};
  return std::string(qso_datetime.substr(11, 5));
}

std::string frequency_text(std::string_view freq) {
  const std::optional<std::uint64_t> hz = logbook::parse_u64_plus(freq);
  // A zero frequency shows as an empty cell, the same as one that does not parse.
  if (!hz || *hz == 0) return {};
  return group_thousands(*hz);
}

std::string date_cell(std::string_view qso_date) {
  // The cut at 8 matters only for longer texts, whose bytes past 8 are dropped; for example,
  // 12345678 becomes 1234-56-78.
  if (qso_date.size() < 8 || !cuts_on_boundaries(qso_date, {4, 6, 8})) return std::string(qso_date);
  std::string out(qso_date.substr(0, 4));
  out.push_back('-');
  out.append(qso_date.substr(4, 2));
  out.push_back('-');
  out.append(qso_date.substr(6, 2));
  return out;
}

std::string time_cell(std::string_view time_on) {
  // Seconds are dropped (134507 becomes 13:45), and the cut at 4 makes sure that dropping them
  // splits no character.
  if (time_on.size() < 4 || !cuts_on_boundaries(time_on, {2, 4})) return std::string(time_on);
  std::string out(time_on.substr(0, 2));
  out.push_back(':');
  out.append(time_on.substr(2, 2));
  return out;
}

std::string comment_cell(std::string_view comment) {
  std::size_t chars = 0;
  for (std::size_t at = 0; at < comment.size();) {
    // The check comes before the next character is counted, so exactly 20 characters stay whole,
    // while a 21st character makes the cut at its first byte.
    if (chars == COMMENT_CHARS) return std::string(comment.substr(0, at)) + "...";
    at += std::max<std::size_t>(decode_utf8(comment.substr(at)).length, 1);  // a bad byte counts alone
    ++chars;
  }
  return std::string(comment);
}

}  // namespace rigpanel::ui::tabs::log
