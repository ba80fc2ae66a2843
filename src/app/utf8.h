#pragma once
// The one reading of UTF-8 for every place that refuses, trims or steps over text from a radio, a file
// or the operator: well-formed sequences only, so an overlong form, a surrogate or anything past
// U+10FFFF is a bad byte and never a character.
#include <cstddef>
#include <string_view>

namespace rigpanel {

struct Utf8Char {
  char32_t code_point = 0;
  std::size_t length = 0;  // in bytes; 0 when no well-formed character starts there
};

// A byte that can only continue a sequence, never start one (10xxxxxx): where a character may not be
// cut, and what a step over one character skips.
[[nodiscard]] constexpr bool is_utf8_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The character at the start of text; length 0 for empty text or a bad byte at the start.
[[nodiscard]] Utf8Char decode_utf8(std::string_view text);

// True when the whole of text is well-formed UTF-8; NUL counts as a character like any other.
[[nodiscard]] bool is_valid_utf8(std::string_view text);

// text without Unicode White_Space characters at either end. A bad byte is not white space, so the
// trim stops at it and keeps it.
[[nodiscard]] std::string_view trim_unicode_space(std::string_view text);

}  // namespace rigpanel
