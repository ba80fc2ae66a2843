// Stand-ins for the panels and tabs that are not in this build yet, so the window lays out and runs.
// Each one goes when its real panel lands in its own file.
#include "ui/panels.h"

namespace rigpanel::ui {

void intake_radio_frames(RigpanelApp& /*app*/) {}

void smooth_scope_spectra(RigpanelApp& /*app*/, float /*frame_time_s*/) {}

void draw_scope_view(const ScopeViewParams& /*params*/, FrameContext& /*frame*/) {}

}  // namespace rigpanel::ui
