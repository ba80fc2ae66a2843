#pragma once
// The scope reader thread's start point and the frame it sends to the panel.
//
// Reading the bridge is not in this build yet: `WaterfallReader::spawn` starts a thread that says so
// on the console and ends, so the rest of the program runs with no scope data.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/channel.h"

namespace rigpanel::cat::waterfall_reader {

inline constexpr std::size_t RADIO_FRAME_BYTES = 3032;

// One scope frame as read from the bridge; a lower byte means a stronger signal.
struct RadioFrame {
  std::array<std::uint8_t, RADIO_FRAME_BYTES> bytes{};
};

struct WaterfallReader {
  // Starts the reader thread, unnamed and detached.
  static void spawn(std::string spi_description, Sender<RadioFrame> radio_frame_tx);
};

}  // namespace rigpanel::cat::waterfall_reader
