/*
 * Each call except open first checks its handle against the open list and notes any misuse without
 * failing. It then appends its line to calls, which also runs on_call, and takes its outcome from
 * its scripted queue; an empty queue means success. Handles are consecutive integers cast to
 * pointers, so the first successful open yields #1.
 */
#include "support/scope/fake_spi_bridge.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

namespace rigpanel::scope::test {

BridgeOpenResult FakeSpiBridge::open(const char* description, std::uint32_t mode) {
  // A scripted failure returns before a handle is numbered or stored, so the next successful open
  // still gets the next number.
  const BridgeStatus status = take_or(open_statuses, BRIDGE_OK);
  if (status != BRIDGE_OK) {
    record(fmt::format("open {} mode {} -> status {}", description, mode, status));
    return {status, nullptr, "scripted failure"};
  }
  // An open while another handle is open is noted as misuse but still succeeds.
  if (!open_.empty()) misuse.push_back("open while " + name(open_.front()) + " is open");
  auto handle = reinterpret_cast<BridgeHandle>(next_handle_++);
  open_.push_back(handle);
  record(fmt::format("open {} mode {} -> {}", description, mode, name(handle)));
  return {BRIDGE_OK, handle, {}};
}

BridgeStatus FakeSpiBridge::spi_master_init(BridgeHandle handle, const SpiMasterSetup& setup) {
  check_open(handle, "init");
  record(fmt::format("init {} io {} div {} cpol {} cpha {} cs {}", name(handle), setup.io_lines,
                              setup.clock_divider, setup.clock_polarity, setup.clock_phase, setup.chip_select_map));
  return take_or(init_statuses, BRIDGE_OK);
}

BridgeStatus FakeSpiBridge::set_clock(BridgeHandle handle, int clock_code) {
  check_open(handle, "clock");
  record(fmt::format("clock {} {}", name(handle), clock_code));
  return take_or(clock_statuses, BRIDGE_OK);
}

BridgeStatus FakeSpiBridge::single_read(BridgeHandle handle, std::span<std::uint8_t> buffer,
                                        std::uint16_t& count_read, bool end_transaction) {
  check_open(handle, "read");
  record(fmt::format("read {} {}{}", name(handle), buffer.size(), end_transaction ? " end" : ""));
  const FakeRead outcome = take_or(reads, FakeRead{});
  // The read counter advances on failed reads too, so a read's fill pattern depends only on its
  // position among all reads.
  const std::size_t read_number = read_number_++;
  // count_read reports the scripted count even on failure, and even when it exceeds the buffer.
  // For example, a count of 4096 into a 1024-byte buffer fills 1024 bytes and reports 4096.
  count_read = outcome.count;
  if (outcome.status != BRIDGE_OK) return outcome.status;
  const std::size_t filled = std::min<std::size_t>(outcome.count, buffer.size());
  for (std::size_t i = 0; i < filled; ++i) buffer[i] = pattern(read_number, i);
  ++good_reads;
  return BRIDGE_OK;
}

void FakeSpiBridge::uninitialize(BridgeHandle handle) {
  check_open(handle, "uninit");
  record("uninit " + name(handle));
}

void FakeSpiBridge::close(BridgeHandle handle) {
  check_open(handle, "close");
  record("close " + name(handle));
  std::erase(open_, handle);
}

void FakeSpiBridge::record(std::string call) {
  calls.push_back(std::move(call));
  // The hook runs after the line is stored, so it can see the full history including this call.
  if (on_call) on_call(calls.back());
}

void FakeSpiBridge::check_open(BridgeHandle handle, const char* call) {
  if (std::find(open_.begin(), open_.end(), handle) == open_.end()) {
    misuse.push_back(std::string(call) + " on " + name(handle) + ", which is not open");
  }
}

std::string FakeSpiBridge::name(BridgeHandle handle) const {
  return fmt::format("#{}", reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace rigpanel::scope::test
