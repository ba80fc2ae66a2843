#include "scope/waterfall_reader.h"

#include <algorithm>
#include <utility>

#include "app/logging.h"
#include "app/thread.h"

namespace rigpanel::scope {
namespace {

// Not this folder's namespace: the reader's failures have always been logged under this target.
constexpr std::string_view LOG_TARGET = "rigpanel::cat::waterfall_reader";
// SPI mode 3 on the first chip select, single I/O, system clock / 16.
constexpr SpiMasterSetup SCOPE_SPI_MASTER{
    .io_lines = 1, .clock_divider = 4, .clock_polarity = 1, .clock_phase = 1, .chip_select_map = 0x01};

}  // namespace

RadioFrame RadioFrame::from_read(std::span<const std::uint8_t, SPI_READ_BYTES> read) {
  RadioFrame frame;
  std::copy_n(read.begin(), RADIO_FRAME_BYTES, frame.bytes.begin());
  return frame;
}

void WaterfallReader::spawn(std::string spi_description, Sender<RadioFrame> radio_frame_tx) {
  spawn_detached(run_waterfall_reader, std::move(spi_description), std::move(radio_frame_tx));
}

void run_waterfall_reader(std::string spi_description, Sender<RadioFrame> radio_frame_tx) {
  Ft4222Bridge bridge;
  SteadyClock clock;
  WaterfallReader reader(std::move(spi_description), std::move(radio_frame_tx), bridge, clock);
  reader.run();
}

WaterfallReader::WaterfallReader(std::string spi_description, Sender<RadioFrame> radio_frame_tx, SpiBridge& bridge,
                                 Clock& clock)
    : spi_description_(std::move(spi_description)),
      radio_frame_tx_(std::move(radio_frame_tx)),
      bridge_(bridge),
      clock_(clock),
      log_(logger(LOG_TARGET)) {}

WaterfallReader::~WaterfallReader() { close_bridge(); }

void WaterfallReader::run() {
  for (;;) step();
}

void WaterfallReader::step() {
  if (!streaming() && !set_up()) return;
  read_frame();
}

bool WaterfallReader::set_up() {
  // The library takes the description as a C string: one with a NUL inside would be cut short and
  // could open some other device.
  if (spi_description_.find('\0') != std::string::npos) {
    fail(OPEN_FAILED);
    return false;
  }
  BridgeOpenResult opened = bridge_.open(spi_description_.c_str(), OPEN_BY_DESCRIPTION);
  if (opened.status != BRIDGE_OK || opened.handle == nullptr) {
    fail(OPEN_FAILED);
    return false;
  }
  handle_ = opened.handle;
  if (bridge_.spi_master_init(handle_, SCOPE_SPI_MASTER) != BRIDGE_OK) {
    fail(INIT_FAILED);
    return false;
  }
  initialised_ = true;
  // After the master set-up, in this order: 60 MHz / 16 gives a 3.75 MHz SPI clock.
  if (bridge_.set_clock(handle_, SYSTEM_CLOCK_60_MHZ) != BRIDGE_OK) {
    fail(CLOCK_FAILED);
    return false;
  }
  return true;
}

void WaterfallReader::read_frame() {
  std::uint16_t count_read = 0;
  const BridgeStatus status = bridge_.single_read(handle_, read_buffer_, count_read, true);
  if (status != BRIDGE_OK || count_read != SPI_READ_BYTES) {
    fail(READ_FAILED);
    return;
  }
  // A full channel or a panel that is gone is no failure: the frame is dropped and reading goes on.
  (void)radio_frame_tx_.try_send(RadioFrame::from_read(read_buffer_));
  clock_.sleep_for(FRAME_PAUSE);
}

void WaterfallReader::fail(std::string_view failure) {
  close_bridge();
  log_->error("SPI hardware failure: {}. Retrying in 2s...", failure);
  clock_.sleep_for(RETRY_PAUSE);
}

void WaterfallReader::close_bridge() {
  if (handle_ == nullptr) return;
  // Without this the library keeps its per-handle set-up across every reconnect.
  if (initialised_) bridge_.uninitialize(handle_);
  bridge_.close(handle_);
  handle_ = nullptr;
  initialised_ = false;
}

}  // namespace rigpanel::scope
