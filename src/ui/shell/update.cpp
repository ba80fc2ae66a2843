// One frame of the panel, in its fixed order: scale, drains, smoothing, repaint request, then the
// two side panels and the central area.
#include "ui/shell/update.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/scope/smoothing.h"
#include "ui/shell/app.h"
#include "ui/shell/central_area.h"
#include "ui/shell/regions.h"
#include "ui/tabs/console/tab.h"

namespace rigpanel::ui {

std::optional<float> fitted_scale(float width, float height, float pixels_per_point) {
  if (!(width > 0.0f) || !(height > 0.0f) || !(pixels_per_point > 0.0f)) return std::nullopt;
  float target = std::min(width * pixels_per_point / DESIGN_WIDTH, height * pixels_per_point / DESIGN_HEIGHT);
  if (std::fabs(pixels_per_point - target) > SCALE_TOLERANCE) return target;
  return std::nullopt;
}

std::chrono::milliseconds repaint_delay(std::uint32_t ui_target_fps) {
  if (ui_target_fps < 2) return std::chrono::milliseconds(1000);
  return std::chrono::milliseconds(1000 / ui_target_fps);
}

bool drain_radio_states(Receiver<cat::RadioState>& radio_state_rx, cat::RadioState& state) {
  bool any = false;
  while (std::optional<cat::RadioState> next = radio_state_rx.try_recv()) {
    state = std::move(*next);
    any = true;
  }
  return any;
}

namespace {

// The three regions are fixed, undecorated windows. The wheel is left to the widgets inside (the
// VFO digits, the cycling controls); scroll areas within them scroll on their own.
constexpr ImGuiWindowFlags REGION_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                          ImGuiWindowFlags_NoScrollWithMouse;

// Opens a fixed region, named before its "###" id for the keyboard's window list; the matching ImGui::End is always called by end_region, even when the
// region is clipped, as 1.86 asserts on an unbalanced Begin/End.
void begin_region(const char* id, ImVec2 pos, ImVec2 size, Color32 fill, ImVec2 padding) {
  ImGui::SetNextWindowPos(pos);
  ImGui::SetNextWindowSize(ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui(fill));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::Begin(id, nullptr, REGION_FLAGS);
  ImGui::PopStyleVar(3);
  ImGui::PopStyleColor();
}

void end_region() { ImGui::End(); }

// The toolkit's separator line along a side panel's inner edge.
void panel_edge(float x, float height) {
  ImGui::GetWindowDrawList()->AddLine(ImVec2(x, 0.0f), ImVec2(x, height), ImGui::GetColorU32(ImGuiCol_Separator),
                                      1.0f);
}

}  // namespace

void RigpanelApp::update(FrameContext& frame) {
  frame.fonts = &shared.fonts;
  ImGuiIO& io = ImGui::GetIO();
  const float width = io.DisplaySize.x;
  const float height = io.DisplaySize.y;

  // 1. Fit the design canvas; the shell applies the new scale from the next frame on.
  if (std::optional<float> target = fitted_scale(width, height, frame.pixels_per_point)) {
    frame.set_pixels_per_point(*target);
  }
  // 2-5. Everything pending is taken every frame, so no channel backs up between frames.
  tabs::console::drain_console(console_rx, console);
  intake_radio_frames(*this);
  drain_radio_states(radio_state_rx, shared.radio_state);
  smooth_scope_spectra(*this, stable_frame_time(repaint_requested_, io.DeltaTime));
  // 6. The next frame comes no later than this, sooner on input.
  repaint_requested_ = repaint_delay(shared.settings.ui_target_fps);
  frame.request_repaint_after(*repaint_requested_);

  // A minimised window has no area to lay out; the drains above keep running.
  if (!(width > 0.0f) || !(height > 0.0f)) return;

  // 7. Left panel.
  begin_region("Left panel###left_panel", ImVec2(0.0f, 0.0f), ImVec2(SIDE_PANEL_WIDTH, height), SIDE_PANEL_FILL,
               ImVec2(0.0f, 0.0f));
  draw_left_panel(*this, frame, ACCENT);
  panel_edge(SIDE_PANEL_WIDTH - 0.5f, height);
  end_region();

  // 8. Right panel.
  const float right_x = std::max(width - SIDE_PANEL_WIDTH, 0.0f);
  begin_region("Right panel###right_panel", ImVec2(right_x, 0.0f), ImVec2(SIDE_PANEL_WIDTH, height), SIDE_PANEL_FILL,
               ImVec2(0.0f, 0.0f));
  draw_right_panel(*this, frame, ACCENT);
  panel_edge(right_x + 0.5f, height);
  end_region();

  // 9. Central area.
  begin_region("Central area###central", ImVec2(SIDE_PANEL_WIDTH, 0.0f), ImVec2(width - 2.0f * SIDE_PANEL_WIDTH, height),
               CENTRAL_FILL, ImVec2(CENTRAL_MARGIN_X, 0.0f));
  draw_central_area(*this, frame);
  end_region();
}

}  // namespace rigpanel::ui
