#pragma once
// The space between the side panels: tab bar, VFO row, quick-memory bar and the selected tab.
#include <span>
#include <string>
#include <utility>

#include "ui/scope/view.h"
#include "ui/shell/app.h"
#include "ui/top/vfo_row.h"
#include "ui/widgets/frame_context.h"

namespace rigpanel::ui {

// Lays out the central area inside the current window (the frame opens it with its fill and margins).
void draw_central_area(RigpanelApp& app, FrameContext& frame);

// The active VFO's frequency and mode (VFO B when vfo_b_selected is non-zero), as the LOG tab takes them.
std::pair<std::uint32_t, const std::string*> active_vfo(const cat::RadioState& state);

// The SPECTRUM tab's hand-over to the scope view for an area of `width` x `height` points.
ScopeViewParams scope_view_params(const AppSettings& settings, std::span<const float> spectrum, float width,
                                  float height);

}  // namespace rigpanel::ui
