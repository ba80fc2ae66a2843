#pragma once
// The scope reader thread and the frame it sends to the panel.
//
// The thread opens the SPI bridge by its USB description, sets it up as SPI master, then reads one
// 4096-byte block after another and offers the first 3032 bytes of each to the panel as a RadioFrame,
// pausing 16 ms after each. Any failure closes the bridge, logs one ERROR record and is followed by a
// fresh set-up 2 s later; the thread never ends by itself.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/channel.h"
#include "app/clock.h"
#include "scope/frame_sizes.h"
#include "scope/spi_bridge.h"

namespace spdlog {
class logger;
}

namespace rigpanel::scope {

inline constexpr std::size_t SPI_READ_BYTES = 4096;
inline constexpr std::size_t RADIO_FRAME_BYTES = 3032;

// The frame's blocks, in wire order: where each starts and how many bytes it holds (the sizes of the
// blocks the panel reads are in scope/frame_sizes.h).
inline constexpr std::size_t SPECTRUM_OFFSET = 0;
inline constexpr std::size_t SPECTRUM_AUX_OFFSET = SPECTRUM_OFFSET + RF_BINS;
inline constexpr std::size_t SPECTRUM_AUX_BYTES = 852;
inline constexpr std::size_t AF_SPECTRUM_OFFSET = SPECTRUM_AUX_OFFSET + SPECTRUM_AUX_BYTES;
inline constexpr std::size_t AF_WAVEFORM_OFFSET = AF_SPECTRUM_OFFSET + AF_BINS;
inline constexpr std::size_t AF_SPECTRUM_AUX_OFFSET = AF_WAVEFORM_OFFSET + AF_WAVEFORM_BYTES;
inline constexpr std::size_t AF_SPECTRUM_AUX_BYTES = 192;
inline constexpr std::size_t AF_WAVEFORM_AUX_OFFSET = AF_SPECTRUM_AUX_OFFSET + AF_SPECTRUM_AUX_BYTES;
inline constexpr std::size_t AF_WAVEFORM_AUX_BYTES = 400;
inline constexpr std::size_t TAIL_OFFSET = AF_WAVEFORM_AUX_OFFSET + AF_WAVEFORM_AUX_BYTES;
inline constexpr std::size_t TAIL_BYTES = 144;
static_assert(TAIL_OFFSET + TAIL_BYTES == RADIO_FRAME_BYTES);

// One scope frame: the first RADIO_FRAME_BYTES of one SPI read, kept as read. A level byte is inverted:
// the lower the byte, the stronger the signal (0 strongest, 255 weakest).
struct RadioFrame {
  std::array<std::uint8_t, RADIO_FRAME_BYTES> bytes{};

  std::span<const std::uint8_t, RF_BINS> spectrum() const { return block<SPECTRUM_OFFSET, RF_BINS>(); }
  std::span<const std::uint8_t, SPECTRUM_AUX_BYTES> spectrum_aux() const {
    return block<SPECTRUM_AUX_OFFSET, SPECTRUM_AUX_BYTES>();
  }
  std::span<const std::uint8_t, AF_BINS> af_spectrum() const { return block<AF_SPECTRUM_OFFSET, AF_BINS>(); }
  std::span<const std::uint8_t, AF_WAVEFORM_BYTES> af_waveform() const {
    return block<AF_WAVEFORM_OFFSET, AF_WAVEFORM_BYTES>();
  }
  std::span<const std::uint8_t, AF_SPECTRUM_AUX_BYTES> af_spectrum_aux() const {
    return block<AF_SPECTRUM_AUX_OFFSET, AF_SPECTRUM_AUX_BYTES>();
  }
  std::span<const std::uint8_t, AF_WAVEFORM_AUX_BYTES> af_waveform_aux() const {
    return block<AF_WAVEFORM_AUX_OFFSET, AF_WAVEFORM_AUX_BYTES>();
  }
  std::span<const std::uint8_t, TAIL_BYTES> tail() const { return block<TAIL_OFFSET, TAIL_BYTES>(); }

  // The frame of one complete read; the bytes past the frame are dropped.
  static RadioFrame from_read(std::span<const std::uint8_t, SPI_READ_BYTES> read);

 private:
  template <std::size_t Offset, std::size_t Length>
  std::span<const std::uint8_t, Length> block() const {
    return std::span<const std::uint8_t, RADIO_FRAME_BYTES>(bytes).template subspan<Offset, Length>();
  }
};

inline constexpr std::chrono::milliseconds FRAME_PAUSE{16};
inline constexpr std::chrono::milliseconds RETRY_PAUSE{2000};

// Failure texts of the log record "SPI hardware failure: {}. Retrying in 2s...".
inline constexpr std::string_view OPEN_FAILED = "Failed to open Yaesu FT-710";
inline constexpr std::string_view INIT_FAILED = "Error Init SPI";
inline constexpr std::string_view CLOCK_FAILED = "Error SetClock";
inline constexpr std::string_view READ_FAILED = "SPI Error";

// The reader's loop, one step at a time, over an injected bridge and clock.
class WaterfallReader {
 public:
  // Starts the reader thread, unnamed and detached, on the vendor's bridge and the monotonic clock.
  static void spawn(std::string spi_description, Sender<RadioFrame> radio_frame_tx);

  WaterfallReader(std::string spi_description, Sender<RadioFrame> radio_frame_tx, SpiBridge& bridge, Clock& clock);
  WaterfallReader(const WaterfallReader&) = delete;
  WaterfallReader& operator=(const WaterfallReader&) = delete;
  // Releases a bridge that is still open.
  ~WaterfallReader();

  // One step, always ending in exactly one pause: with no bridge open, the set-up and, when it works,
  // the first read; while streaming, the next read. A read pauses 16 ms, a failure 2 s.
  void step();
  // Steps for ever.
  [[noreturn]] void run();

  bool streaming() const { return handle_ != nullptr; }

 private:
  bool set_up();
  void read_frame();
  // Closes the bridge if it is open, logs the failure and waits before the next set-up.
  void fail(std::string_view failure);
  void close_bridge();

  std::string spi_description_;
  Sender<RadioFrame> radio_frame_tx_;
  SpiBridge& bridge_;
  Clock& clock_;
  std::shared_ptr<spdlog::logger> log_;
  BridgeHandle handle_ = nullptr;
  bool initialised_ = false;  // the SPI master set-up succeeded on handle_
  std::array<std::uint8_t, SPI_READ_BYTES> read_buffer_{};
};

// The thread body: the reader on the vendor's bridge and the monotonic clock; never returns.
[[noreturn]] void run_waterfall_reader(std::string spi_description, Sender<RadioFrame> radio_frame_tx);

}  // namespace rigpanel::scope
