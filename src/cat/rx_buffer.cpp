#include "cat/rx_buffer.h"

#include "app/utf8.h"

namespace rigpanel::cat {
namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// Length of the sequence a lead byte starts and the allowed range of its second byte; length 0 for
// a byte that cannot start a sequence. The narrowed ranges reject overlong forms, surrogates and
// code points above U+10FFFF, as app/utf8.h does; kept apart because the lossy decoder must also
// know how far a broken sequence reaches, to replace it as one U+FFFD.
struct Lead {
  int length;
  std::uint8_t low;
  std::uint8_t high;
};

Lead lead_of(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if ((byte >= 0xE1 && byte <= 0xEC) || byte == 0xEE || byte == 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

std::size_t count_chars(std::string_view text) {
  std::size_t chars = 0;
  for (char c : text) chars += is_utf8_continuation(c) ? 0 : 1;
  return chars;
}

}  // namespace

void append_utf8_lossy(std::span<const std::uint8_t> bytes, std::string& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t byte = bytes[i];
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    const Lead lead = lead_of(byte);
    std::size_t valid = 1;  // bytes of the sequence seen to be well-formed so far
    if (lead.length > 0 && i + 1 < bytes.size() && bytes[i + 1] >= lead.low && bytes[i + 1] <= lead.high) {
      valid = 2;
      while (valid < static_cast<std::size_t>(lead.length) && i + valid < bytes.size() &&
             is_utf8_continuation(static_cast<char>(bytes[i + valid]))) {
        ++valid;
      }
    }
    if (lead.length > 0 && valid == static_cast<std::size_t>(lead.length)) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), valid);
    } else {
      out.append(REPLACEMENT);
    }
    i += valid;
  }
}

void RxBuffer::append(std::span<const std::uint8_t> bytes) {
  append_utf8_lossy(bytes, text_);
  const std::size_t last_separator = text_.rfind(';');
  const std::size_t tail = last_separator == std::string::npos ? 0 : last_separator + 1;
  if (text_.size() - tail <= MAX_PENDING_BYTES) return;
  // Keep the newest bytes, starting on a character boundary.
  std::size_t cut = text_.size() - MAX_PENDING_BYTES;
  while (cut < text_.size() && is_utf8_continuation(text_[cut])) ++cut;
  text_.erase(tail, cut - tail);
}

std::optional<std::string> RxBuffer::next_answer() {
  for (;;) {
    const std::size_t separator = text_.find(';');
    if (separator == std::string::npos) return std::nullopt;
    std::string answer = text_.substr(0, separator);
    text_.erase(0, separator + 1);
    if (count_chars(answer) >= 2) return answer;
  }
}

}  // namespace rigpanel::cat
