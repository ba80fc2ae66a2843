#include "app/utf8.h"

#include <utf8proc.h>

namespace rigpanel {
namespace {

// The White_Space property, written out: utf8proc has no such property, and its separator
// categories leave out TAB to CR and NEL.
bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

Utf8Char decode_utf8(std::string_view text) {
  utf8proc_int32_t code_point = -1;
  const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                              static_cast<utf8proc_ssize_t>(text.size()), &code_point);
  if (n <= 0) return {};
  return {static_cast<char32_t>(code_point), static_cast<std::size_t>(n)};
}

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Char c = decode_utf8(text);
    if (c.length == 0) return false;
    text.remove_prefix(c.length);
  }
  return true;
}

std::string_view trim_unicode_space(std::string_view text) {
  for (Utf8Char c = decode_utf8(text); c.length != 0 && is_unicode_white_space(c.code_point);
       c = decode_utf8(text)) {
    text.remove_prefix(c.length);
  }
  // Forwards again for the end: where a character starts is only certain when read from the front.
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text.substr(at));
    at += c.length == 0 ? 1 : c.length;
    if (c.length == 0 || !is_unicode_white_space(c.code_point)) end = at;
  }
  return text.substr(0, end);
}

}  // namespace rigpanel
