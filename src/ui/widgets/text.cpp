/*
 * Upper-cases UTF-8 text per code point via utf8proc and groups decimal digits in threes with
 * dots.
 */
#include "ui/widgets/text.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>

#include "app/utf8.h"

namespace rigpanel::ui {

std::string to_upper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text.substr(at));
    // Length 0 marks a byte that is not valid UTF-8; it is copied as is and the scan steps one
    // byte.
    if (c.length == 0) {
      out.push_back(text[at]);
      ++at;
      continue;
    }
    if (c.code_point == 0xDF) {
      out += "SS";  // the one full mapping that changes a German call sign's name or comment
    } else {
      std::array<utf8proc_uint8_t, 4> bytes{};
      const utf8proc_ssize_t n =
          utf8proc_encode_char(utf8proc_toupper(static_cast<utf8proc_int32_t>(c.code_point)), bytes.data());
      out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(n));
    }
    at += c.length;
  }
  return out;
}

std::string group_thousands(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A dot precedes each digit with a multiple of three digits after it: 1234567 gives dots
    // before i = 1 and 4, so 1.234.567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back('.');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace rigpanel::ui
