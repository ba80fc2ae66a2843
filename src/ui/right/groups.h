#pragma once
// Inside the right panel: what one frame's groups share, and the group functions in screen order.
#include <cstdint>
#include <functional>

#include "ui/right/panel.h"
#include "ui/widgets/controls.h"

namespace rigpanel::ui {

struct PanelFrame {
  RightPanelState& panel;
  SharedState& shared;
  bool scope_initialised;
  const FrameInput& input;
  const Fonts& fonts;
  Color32 accent;

  // Non-blocking: a full or closed channel drops the command and the panel goes on.
  void send(cat::CatCommand command) const;
};

// ---- Building blocks (controls.cpp) -------------------------------------------------------------

// A group frame spanning the available width with its heading; `contents` gets the inner width.
void draw_group(const char* heading, const PanelFrame& pf, const std::function<void(float)>& contents);
// An ImGui button in a panel fill with white text at `text_size`; true on a primary click that was
// not the end of a long touch. `label` is also its registry name.
bool draw_panel_button(const char* label, ImVec2 size, Color32 fill, float text_size, float rounding,
                       const PanelFrame& pf);
// A half-ring button over `rect`, taking no layout space; its inner side follows the circle of
// `radius` around `centre`. Honours an enclosing BeginDisabled.
ButtonResponse draw_concentric_button(const ItemRect& rect, bool left_half, const char* id_label, ImVec2 centre,
                                      float radius, std::string_view text, const PanelFrame& pf);
// Whether `p` lies in the shape such a half ring paints (its rectangle less what the circle cuts off).
[[nodiscard]] bool half_ring_contains(const ItemRect& rect, bool left_half, ImVec2 centre, float radius, ImVec2 p);
// Whether the pointer is over `rect`, which senses hovering only and takes no layout space. Without
// `owns_pointer` it is never hovered; with it, it takes the hover from the items drawn after it.
bool sense_hover(const char* id, const ItemRect& rect, bool owns_pointer);

// ---- Groups, top to bottom ----------------------------------------------------------------------
void draw_system_group(const PanelFrame& pf, float width);          // system.cpp
void draw_vfo_group(const PanelFrame& pf, float width);
// The tuning of one frame: `step_hz` is the step fixed before the step selector; the step buttons,
// the half rings and the dial add to `tune_hz`, which send_tuning gives to the tuned VFO.
void draw_step_selector(const PanelFrame& pf, float width, std::uint32_t step_hz, std::int32_t& tune_hz);
void draw_tuning_area(const PanelFrame& pf, float width, std::uint32_t step_hz, std::int32_t& tune_hz);  // tuning.cpp
void send_tuning(const PanelFrame& pf, std::int32_t tune_hz);
void draw_tx_group(const PanelFrame& pf, float width);  // dsp_tx.cpp
void draw_band_group(const PanelFrame& pf, float width);  // band_mode.cpp
void draw_mode_group(const PanelFrame& pf, float width);
void draw_levels_group(const PanelFrame& pf);  // levels.cpp
void draw_dsp_group(const PanelFrame& pf, float width);  // dsp_tx.cpp
void draw_filter_group(const PanelFrame& pf, float width);

// The width of each of `count` cells in a row of `width` with ROW_SPACING_X between them.
[[nodiscard]] float cell_width(float width, int count);

}  // namespace rigpanel::ui
