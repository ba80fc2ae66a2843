#include "ui/widgets/text.h"

#include <utf8proc.h>

#include <array>
#include <initializer_list>
#include <optional>

#include "logbook/log_text.h"

namespace rigpanel::ui::tabs::log {
namespace {

constexpr std::size_t COMMENT_CHARS = 20;

// Unicode's White_Space property.
bool is_white_space(std::int32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

struct Decoded {
  std::int32_t cp;  // -1 for a byte that starts no valid sequence
  std::size_t length;
};

Decoded decode(std::string_view text, std::size_t at) {
  utf8proc_int32_t cp = -1;
  const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                              static_cast<utf8proc_ssize_t>(text.size() - at), &cp);
  if (n <= 0) return {-1, 1};
  return {cp, static_cast<std::size_t>(n)};
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// True when no cut position falls inside a multi-byte character.
bool cuts_on_boundaries(std::string_view text, std::initializer_list<std::size_t> cuts) {
  for (std::size_t cut : cuts) {
    if (cut < text.size() && is_continuation(static_cast<unsigned char>(text[cut]))) return false;
  }
  return true;
}

}  // namespace

std::string to_upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded d = decode(text, at);
    if (d.cp < 0) {
      out.push_back(text[at]);
    } else if (d.cp == 0xDF) {
      out += "SS";  // the one full mapping that changes a German call sign's name or comment
    } else {
      std::array<utf8proc_uint8_t, 4> bytes{};
      const utf8proc_ssize_t n = utf8proc_encode_char(utf8proc_toupper(d.cp), bytes.data());
      out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(n));
    }
    at += d.length;
  }
  return out;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Decoded d = decode(text, begin);
    if (!is_white_space(d.cp)) break;
    begin += d.length;
  }
  std::size_t end = begin;
  for (std::size_t at = begin; at < text.size();) {
    const Decoded d = decode(text, at);
    at += d.length;
    if (!is_white_space(d.cp)) end = at;
  }
  return text.substr(begin, end - begin);
}

std::string lookup_key(std::string_view call) { return to_upper(trim_white_space(call)); }

std::string logbook_mode(std::string_view mode) {
  std::string upper = to_upper(mode);
  if (upper == "LSB" || upper == "USB") return "SSB";
  return upper;
}

std::string format_utc_datetime(std::time_t now) {
  std::tm parts{};
  if (gmtime_r(&now, &parts) == nullptr) return {};
  std::array<char, 32> text{};
  const std::size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &parts);
  return std::string(text.data(), n);
}

std::string utc_time_text(std::string_view qso_datetime) {
  if (qso_datetime.size() < 17) return {};
  return std::string(qso_datetime.substr(11, 5));
}

std::string group_thousands(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back('.');
    out.push_back(digits[i]);
  }
  return out;
}

std::string frequency_text(std::string_view freq) {
  const std::optional<std::uint64_t> hz = logbook::parse_u64_plus(freq);
  if (!hz || *hz == 0) return {};
  return group_thousands(*hz);
}

std::string date_cell(std::string_view qso_date) {
  if (qso_date.size() < 8 || !cuts_on_boundaries(qso_date, {4, 6, 8})) return std::string(qso_date);
  std::string out(qso_date.substr(0, 4));
  out.push_back('-');
  out.append(qso_date.substr(4, 2));
  out.push_back('-');
  out.append(qso_date.substr(6, 2));
  return out;
}

std::string time_cell(std::string_view time_on) {
  if (time_on.size() < 4 || !cuts_on_boundaries(time_on, {2, 4})) return std::string(time_on);
  std::string out(time_on.substr(0, 2));
  out.push_back(':');
  out.append(time_on.substr(2, 2));
  return out;
}

std::string comment_cell(std::string_view comment) {
  std::size_t chars = 0;
  for (std::size_t at = 0; at < comment.size();) {
    if (chars == COMMENT_CHARS) return std::string(comment.substr(0, at)) + "...";
    at += decode(comment, at).length;
    ++chars;
  }
  return std::string(comment);
}

}  // namespace rigpanel::ui::tabs::log
