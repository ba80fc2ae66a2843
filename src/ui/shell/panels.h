#pragma once
// What the frame calls to fill its regions, in the order it calls them. Each entry point belongs to
// the file of its panel or tab.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <imgui.h>

#include "ui/shell/app.h"
#include "ui/widgets/frame_context.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

// Tuning asked for by the VFO row in one frame, in Hz.
struct TuneDeltas {
  std::optional<std::int32_t> vfo_a;
  std::optional<std::int32_t> vfo_b;
};

// What the SPECTRUM tab hands to the scope view.
struct ScopeViewParams {
  float width = 0.0f;
  float spectrum_height = 0.0f;
  float waterfall_height = 0.0f;
  std::uint64_t crop_start = 0;
  std::uint64_t crop_end = 0;
  std::uint64_t bin_count = 0;  // 0 when the crop is empty or reversed: nothing is drawn
  float vmin = 0.0f;
  float vmax = 0.0f;
  float grid_width = 1.0f;
  Color32 grid_colour;
  Color32 centre_marker;
  std::span<const float> spectrum;
  std::optional<ImTextureID> waterfall_texture;
  const AppSettings* settings = nullptr;
};

// Scope frames waiting in the channel go into the ring, the frame copies and the audio rows.
void intake_radio_frames(RigpanelApp& app);
// Advances the smoothed spectra and the S-meter by the frame time.
void smooth_scope_spectra(RigpanelApp& app, float frame_time_s);

// `accent` is the colour of the group headings of both side panels.
void draw_left_panel(RigpanelApp& app, FrameContext& frame, Color32 accent);
void draw_right_panel(RigpanelApp& app, FrameContext& frame, Color32 accent);
void draw_tab_bar(MainTab& selected, FrameContext& frame);
TuneDeltas draw_vfo_row(RigpanelApp& app, FrameContext& frame);
void draw_quick_memory_bar(RigpanelApp& app, FrameContext& frame);
void draw_scope_view(const ScopeViewParams& params, FrameContext& frame);
void draw_memory_tab(RigpanelApp& app, FrameContext& frame);

}  // namespace rigpanel::ui
