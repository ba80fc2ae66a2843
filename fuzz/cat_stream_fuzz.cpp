// Feeds arbitrary bytes to the CAT thread's receive path in arbitrary chunks: each chunk (one read of
// at most 256 bytes) goes into the answer buffer, every complete answer goes to the parser, and the
// buffer's bounds hold after every read. Input: [length byte][that many bytes]... repeated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cat/parser.h"
#include "cat/radio_state.h"
#include "cat/rx_buffer.h"

using rigpanel::cat::RadioState;
using rigpanel::cat::RxBuffer;

namespace {

constexpr std::size_t READ_BYTES = 256;

void check(bool ok) {
  if (!ok) std::abort();
}

bool valid_utf8(std::string_view text) {
  std::string again;
  rigpanel::cat::append_utf8_lossy({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, again);
  return again == text;
}

void drain(RxBuffer& buffer, RadioState& state, std::vector<std::string>& answers) {
  while (auto answer = buffer.next_answer()) {
    check(answer->find(';') == std::string::npos);
    check(answer->size() >= 2);
    check(valid_utf8(*answer));
    (void)rigpanel::cat::parse_cat_answer(*answer, state);
    check(state.scan_level <= rigpanel::cat::MAX_SCAN_LEVEL);
    answers.push_back(std::move(*answer));
  }
  check(buffer.pending().find(';') == std::string_view::npos);
  check(buffer.pending().size() <= RxBuffer::MAX_PENDING_BYTES);
  check(valid_utf8(buffer.pending()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RxBuffer chunked;
  RadioState state;
  std::vector<std::string> answers;
  std::string stream;
  bool ascii = true;
  std::size_t i = 0;
  while (i < size) {
    const std::size_t length = std::min<std::size_t>(1 + data[i] % READ_BYTES, size - i - 1);
    ++i;
    const std::span<const std::uint8_t> read(data + i, length);
    for (std::uint8_t byte : read) ascii = ascii && byte < 0x80;
    stream.append(reinterpret_cast<const char*>(read.data()), read.size());
    chunked.append(read);
    drain(chunked, state, answers);
    i += length;
  }

  // Plain ASCII that never reached the cap splits the same however it was chunked.
  if (ascii && stream.size() <= RxBuffer::MAX_PENDING_BYTES) {
    RxBuffer whole;
    RadioState other;
    std::vector<std::string> whole_answers;
    whole.append({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()});
    drain(whole, other, whole_answers);
    check(whole_answers == answers);
    check(whole.pending() == chunked.pending());
    check(other == state);
  }
  return 0;
}
