#include "ui/scope/state.h"

namespace rigpanel::ui {

// Every level at the weakest (inverted bytes, 255 is the floor) and the waveform on its centre line.
// The audio line starts at the floor like the RF line, so a panel without scope data shows it flat.
ScopeState::ScopeState() : waterfall_intensities(RF_BINS * WATERFALL_ROWS, 255) {
  spectrum_line.fill(255);
  spectrum_smoothed.fill(255.0f);
  af_line.fill(255);
  af_smoothed.fill(255.0f);
  af_waveform.fill(128);
}

}  // namespace rigpanel::ui
