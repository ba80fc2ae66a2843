/*
 * Plays a serial port to the fake radio on the manual clock. A read first serves a queued error,
 * then any requested empty reads, then the radio's due bytes; with nothing due, the clock jumps to
 * the next answer or by the whole timeout. Each write is logged with its time, passed to the hook,
 * and then delivered to the radio unless writes are set to fail.
 */
#include "support/cat/fake_port.h"

#include <cstring>

namespace rigpanel::cat::test {

ReadResult FakePort::read(std::span<std::uint8_t> buffer) {
  ++control_.reads;
  if (control_.read_error) {
    ReadResult failed{ReadStatus::Error, 0, *control_.read_error};
    control_.read_error.reset();
    return failed;
  }
  if (control_.zero_reads > 0) {
    --control_.zero_reads;
    return {ReadStatus::Data, 0, {}};
  }
  std::string due = radio_.take_due(clock_.now(), buffer.size());
  if (due.empty()) {
    const auto next = radio_.next_due();
    // With a 20 ms timeout, an answer due 5 ms ahead moves the clock 5 ms and is returned. One due
    // 30 ms ahead moves it 20 ms and reports a timeout.
    if (!next || *next > clock_.now() + timeout_) {
      clock_.advance(timeout_);
      return {ReadStatus::TimedOut, 0, {}};
    }
    clock_.advance_to(*next);
    due = radio_.take_due(clock_.now(), buffer.size());
  }
  std::memcpy(buffer.data(), due.data(), due.size());
  return {ReadStatus::Data, due.size(), {}};
}

bool FakePort::write_all(std::string_view text) {
  control_.writes.emplace_back(clock_.ms(), std::string(text));
  if (control_.on_write) control_.on_write(text);
  // A failed write is still logged and still reaches on_write, but the radio never sees it.
  if (control_.fail_writes) return false;
  radio_.receive(clock_.now(), text);
  return true;
}

}  // namespace rigpanel::cat::test
