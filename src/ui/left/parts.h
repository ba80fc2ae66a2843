#pragma once
// The groups of the left panel that live in meters.cpp, for panel.cpp.
#include "cat/radio_state.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui::left_panel_parts {

// The S-meter area (full width, 130 points) at the cursor, with its needle at `dbm`.
void draw_smeter(float dbm, const Fonts& fonts);
// The six bar meters of the transmitter.
void draw_tx_meters(const cat::RadioState& state, const Fonts& fonts);

}  // namespace rigpanel::ui::left_panel_parts
