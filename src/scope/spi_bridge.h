#pragma once
// The USB-to-SPI bridge the scope frames come through: the seam the scope reader calls, one function per
// call into the bridge's vendor library, and the real bridge behind it. Tests put a fake bridge behind
// the same interface.
//
// The vendor library (LibFT4222, which carries its own D2XX) is not linked: Ft4222Bridge loads it by
// name at run time, so the program builds and runs without it and a missing library reads as a bridge
// that cannot be opened.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

namespace rigpanel::scope {

using BridgeHandle = void*;
// What every bridge call returns; 0 means success, anything else is the library's failure code.
using BridgeStatus = std::uint32_t;
inline constexpr BridgeStatus BRIDGE_OK = 0;
// Our own code for "the library could not be loaded": no vendor status is this large.
inline constexpr BridgeStatus BRIDGE_LIBRARY_UNAVAILABLE = 0xFFFFFFFFu;
// Our own code for a call we refuse before it reaches the library (a read longer than 65535 bytes).
inline constexpr BridgeStatus BRIDGE_BAD_ARGUMENT = 0xFFFFFFFEu;

// Open modes of the open call.
inline constexpr std::uint32_t OPEN_BY_DESCRIPTION = 2;

// The SPI master set-up, as the library's codes.
struct SpiMasterSetup {
  int io_lines = 0;                  // 1: single I/O
  int clock_divider = 0;             // system clock / 2^code (4: / 16)
  int clock_polarity = 0;            // 1: clock idles high
  int clock_phase = 0;               // 1: data sampled on the trailing edge
  std::uint8_t chip_select_map = 0;  // one bit per chip-select line, bit 0 the first
  bool operator==(const SpiMasterSetup&) const = default;
};

// System clock codes.
inline constexpr int SYSTEM_CLOCK_60_MHZ = 0;

struct BridgeOpenResult {
  BridgeStatus status = BRIDGE_OK;
  BridgeHandle handle = nullptr;  // valid only with status BRIDGE_OK
  std::string error;              // why the open failed, when the library says more than a status
};

class SpiBridge {
 public:
  virtual ~SpiBridge() = default;
  // Opens the device whose USB description is `description` (open mode `mode`).
  virtual BridgeOpenResult open(const char* description, std::uint32_t mode) = 0;
  // Makes the opened bridge an SPI master.
  virtual BridgeStatus spi_master_init(BridgeHandle handle, const SpiMasterSetup& setup) = 0;
  // Selects the bridge's system clock; the SPI clock is it divided by the master's divider.
  virtual BridgeStatus set_clock(BridgeHandle handle, int clock_code) = 0;
  // One read of buffer.size() bytes (at most 65535); `count_read` gets the number read. With
  // `end_transaction` the chip select is released after the read.
  virtual BridgeStatus single_read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint16_t& count_read,
                                   bool end_transaction) = 0;
  // Releases what the SPI master set-up holds in the library; due before closing an initialised bridge.
  virtual void uninitialize(BridgeHandle handle) = 0;
  // Releases the device.
  virtual void close(BridgeHandle handle) = 0;
};

// The FT4222H through the vendor's library, loaded with the system loader's own search (a bare
// name: never a path of ours, never the working directory). The load is tried again at every open
// until it succeeds; once loaded the library stays for the life of the process, because it runs
// threads of its own. A library that cannot be loaded, or that lacks one of the calls, fails every
// open with BRIDGE_LIBRARY_UNAVAILABLE and a text saying which.
class Ft4222Bridge final : public SpiBridge {
 public:
  static constexpr const char* LIBRARY_NAME = "libft4222.so";

  // `library_name` is for tests; the program uses LIBRARY_NAME.
  explicit Ft4222Bridge(std::string library_name = LIBRARY_NAME);
  ~Ft4222Bridge() override;
  Ft4222Bridge(const Ft4222Bridge&) = delete;
  Ft4222Bridge& operator=(const Ft4222Bridge&) = delete;

  BridgeOpenResult open(const char* description, std::uint32_t mode) override;
  BridgeStatus spi_master_init(BridgeHandle handle, const SpiMasterSetup& setup) override;
  BridgeStatus set_clock(BridgeHandle handle, int clock_code) override;
  BridgeStatus single_read(BridgeHandle handle, std::span<std::uint8_t> buffer, std::uint16_t& count_read,
                           bool end_transaction) override;
  void uninitialize(BridgeHandle handle) override;
  void close(BridgeHandle handle) override;

  struct Api;

 private:
  // The library's calls once they are all resolved; otherwise null with load_error_ saying why.
  const Api* load();

  std::string library_name_;
  void* library_ = nullptr;  // from dlopen; never closed
  std::unique_ptr<const Api> api_;
  std::string load_error_;
};

}  // namespace rigpanel::scope
