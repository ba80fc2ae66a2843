#include "cat/waterfall_reader.h"

#include <utility>

#include "app/logging.h"
#include "app/thread.h"

namespace rigpanel::cat::waterfall_reader {

void WaterfallReader::spawn(std::string spi_description, Sender<RadioFrame> radio_frame_tx) {
  spawn_detached([description = std::move(spi_description), tx = std::move(radio_frame_tx)]() mutable {
    logger("rigpanel::cat::waterfall_reader")->info("scope reader not available (bridge \"{}\")", description);
    // The sending end goes with the thread: the panel sees a channel that never delivers.
  });
}

}  // namespace rigpanel::cat::waterfall_reader
