#pragma once
// The scope's sizes, defined in src/scope, under the names the panel's code uses.
#include "scope/frame_sizes.h"

namespace rigpanel::ui {

using scope::AF_BINS;
using scope::AF_WATERFALL_ROWS;
using scope::AF_WAVEFORM_BYTES;
using scope::RF_BINS;
using scope::WATERFALL_ROWS;

}  // namespace rigpanel::ui
