#pragma once
// The in-process transport to the fake radio: a SerialPort on the manual clock. A read returns what
// the radio has due now; otherwise it waits (moves the clock) up to the timeout for the next answer.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/cat/fake_radio.h"
#include "support/app/manual_clock.h"
#include "cat/serial_port.h"

namespace rigpanel::cat::test {

// Held by the test, so it outlives the port that the manager owns and closes.
struct PortControl {
  bool fail_writes = false;
  std::optional<std::string> read_error;  // the next read fails with this text
  std::size_t zero_reads = 0;             // this many next reads return 0 bytes
  std::size_t reads = 0;
  bool closed = false;
  std::vector<std::pair<long long, std::string>> writes;  // (ms since ManualClock::ORIGIN, text)
  std::function<void(std::string_view)> on_write;         // called with each text as it is written
};

class FakePort final : public SerialPort {
 public:
  FakePort(rigpanel::test::ManualClock& clock, FakeRadio& radio, PortControl& control,
           std::chrono::milliseconds timeout = std::chrono::milliseconds(20))
      : clock_(clock), radio_(radio), control_(control), timeout_(timeout) {}
  ~FakePort() override { control_.closed = true; }

  ReadResult read(std::span<std::uint8_t> buffer) override;
  bool write_all(std::string_view text) override;

 private:
  rigpanel::test::ManualClock& clock_;
  FakeRadio& radio_;
  PortControl& control_;
  std::chrono::milliseconds timeout_;
};

}  // namespace rigpanel::cat::test
