#pragma once
// Scope frames into the RF waterfall ring, the displayed lines and the audio waterfall.
//
// The ring holds WATERFALL_ROWS rows of RF_BINS level bytes and is never shifted: each new row goes
// one row up (wrapping from 0 to 999) and `head` names the newest, so row head + k holds the line
// k frames older. The GPU colours from head downwards (graphics/renderer.h), once for each batch.
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/channel.h"
#include "cat/commands.h"
#include "graphics/renderer.h"
#include "scope/waterfall_reader.h"
#include "ui/scope/state.h"

namespace rigpanel::ui {

using scope::RadioFrame;

// The scope mode the radio is switched to when the first frame arrives.
inline constexpr std::uint8_t SCOPE_MODE_ON_FIRST_FRAME = 4;

// One batch of frames in arrival order: the newest WATERFALL_ROWS go into the ring, oldest first;
// the newest frame's blocks replace the held lines; every second frame received since start adds an
// audio row. Returns the number of ring rows written (0 for an empty batch, which changes nothing).
std::size_t intake_batch(std::span<const RadioFrame> batch, ScopeState& scope);

// Takes every frame waiting in the channel as one batch; the first frame ever switches the radio's
// scope on, and `pipeline`, when there is one, recolours once for the whole batch.
void intake_radio_frames(Receiver<RadioFrame>& radio_frame_rx, ScopeState& scope, Sender<cat::CatCommand>& commands,
                         graphics::WaterfallComputePipeline* pipeline);

}  // namespace rigpanel::ui
