#pragma once
// Text received from the radio and not yet split into answers. Each read is decoded by itself as
// UTF-8 (an invalid sequence becomes U+FFFD); answers are the texts between ";" separators.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rigpanel::cat {

// Appends `bytes` decoded as UTF-8 to `out`, each maximal invalid subpart replaced by U+FFFD.
void append_utf8_lossy(std::span<const std::uint8_t> bytes, std::string& out);

class RxBuffer {
 public:
  // A device that never sends ";" must not grow memory without end; valid answers are far shorter.
  static constexpr std::size_t MAX_PENDING_BYTES = 4096;

  // Adds one read. When the text after the last ";" grows past the cap, its oldest part is dropped.
  void append(std::span<const std::uint8_t> bytes);

  // The next answer (the text before the next ";", without it) of at least two characters; answers of
  // zero or one character are dropped on the way. Nothing once no ";" is left.
  std::optional<std::string> next_answer();

  std::string_view pending() const { return text_; }

 private:
  std::string text_;
};

}  // namespace rigpanel::cat
