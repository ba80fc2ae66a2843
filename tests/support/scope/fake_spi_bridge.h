#pragma once
// An SPI bridge in memory: each call is recorded as a line of text, fails as scripted, and a read fills
// the buffer with a known pattern. Unscripted calls succeed; handles are numbered from 1.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "scope/spi_bridge.h"

namespace rigpanel::scope::test {

struct FakeRead {
  BridgeStatus status = BRIDGE_OK;
  std::uint16_t count = 4096;
};

class FakeSpiBridge final : public SpiBridge {
 public:
  // The byte a fake read puts at `index` of its `read_number`-th read (counted from 0).
  static std::uint8_t pattern(std::size_t read_number, std::size_t index) {
    return static_cast<std::uint8_t>(read_number * 7 + index + index / 256);
  }

  BridgeOpenResult open(const char* description, std::uint32_t mode) override;
  BridgeStatus spi_master_init(BridgeHandle handle, const SpiMasterSetup& setup) override;
  BridgeStatus set_clock(BridgeHandle handle, int clock_code) override;
  BridgeStatus single_read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint16_t& count_read,
                           bool end_transaction) override;
  void uninitialize(BridgeHandle handle) override;
  void close(BridgeHandle handle) override;

  // Outcomes of the next calls, oldest first.
  std::deque<BridgeStatus> open_statuses;
  std::deque<BridgeStatus> init_statuses;
  std::deque<BridgeStatus> clock_statuses;
  std::deque<FakeRead> reads;

  // Runs after each call is recorded, with its line.
  std::function<void(const std::string& call)> on_call;

  // One line per call, e.g. "open FT4222 A mode 2 -> #1", "read #1 4096 end", "close #1".
  std::vector<std::string> calls;
  // Calls are made on a handle that is not open, or an open while another handle is open.
  std::vector<std::string> misuse;
  std::size_t open_handles() const { return open_.size(); }
  // Reads that returned BRIDGE_OK so far.
  std::size_t good_reads = 0;

 private:
  void record(std::string call);
  void check_open(BridgeHandle handle, const char* call);
  std::string name(BridgeHandle handle) const;

  std::vector<BridgeHandle> open_;
  std::uintptr_t next_handle_ = 1;
  std::size_t read_number_ = 0;
};

// Takes the front of `queue`, or `fallback` when it is empty.
template <typename T>
T take_or(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T value = queue.front();
  queue.pop_front();
  return value;
}

}  // namespace rigpanel::scope::test
