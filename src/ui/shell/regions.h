#pragma once
// What the frame calls to fill its regions, in the order it calls them: each hands a region its
// own state and the shared one, and the scope's data to the left panel, which draws its audio part.
#include "ui/shell/app.h"
#include "ui/top/vfo_row.h"
#include "ui/widgets/frame_context.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

// Scope frames waiting in the channel go into the ring, the frame copies and the audio rows; the
// first one ever switches the radio's scope on, and the GPU recolours once for the batch.
void intake_radio_frames(RigpanelApp& app);
// Advances the smoothed spectra and the S-meter by the frame time.
void smooth_scope_spectra(RigpanelApp& app, float frame_time_s);

// `accent` is the colour of the group headings of both side panels.
void draw_left_panel(RigpanelApp& app, FrameContext& frame, Color32 accent);
void draw_right_panel(RigpanelApp& app, FrameContext& frame, Color32 accent);
TuneDeltas draw_vfo_row(RigpanelApp& app, FrameContext& frame);
void draw_quick_memory_bar(RigpanelApp& app, FrameContext& frame);
void draw_memory_tab(RigpanelApp& app, FrameContext& frame);

}  // namespace rigpanel::ui
