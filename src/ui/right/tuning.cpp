// The tuning area of the VFO group: four rows of half-ring buttons (STEP, SCAN, SCAN LEVEL / STOP,
// SCOPE / SPAN) either side of the dial, then the one frequency command of the frame.
#include <fmt/format.h>
#include <imgui.h>

#include <cmath>
#include <string>

#include "ui/right/groups.h"
#include "ui/right/style.h"
#include "ui/right/values.h"
#include "ui/widgets/layout.h"
#include "ui/widgets/tune.h"
#include "ui/widgets/value_button.h"

namespace rigpanel::ui {
namespace {

using cat::CatCommand;

struct TuningArea {
  ItemRect rect;
  ImVec2 centre;
  float column_width = 0.0f;

  [[nodiscard]] ItemRect ring(int row, bool left_half) const {
    const float top = rect.min.y + RING_ROW_TOP[row];
    const float bottom = top + RING_ROW_HEIGHT;
    if (left_half) {
      const float x = rect.min.x + RING_COLUMN_INSET;
      return {ImVec2(x, top), ImVec2(x + column_width, bottom)};
    }
    const float x = rect.max.x - RING_COLUMN_INSET;
    return {ImVec2(x - column_width, top), ImVec2(x, bottom)};
  }

  [[nodiscard]] ItemRect dial_square() const {
    const float half = DIAL_HOVER_SIZE * 0.5f;
    return {ImVec2(centre.x - half, centre.y - half), ImVec2(centre.x + half, centre.y + half)};
  }

  // The rings' rectangles reach into the dial's square. A point there goes to what is painted
  // on it: the ring whose shape covers it, else the dial.
  [[nodiscard]] bool dial_owns(ImVec2 p) const {
    const ItemRect square = dial_square();
    if (p.x < square.min.x || p.x > square.max.x || p.y < square.min.y || p.y > square.max.y) return false;
    for (int row = 0; row < RING_ROWS; ++row) {
      for (const bool left_half : {true, false}) {
        if (half_ring_contains(ring(row, left_half), left_half, centre, RING_RADIUS, p)) return false;
      }
    }
    return true;
  }
};

ButtonResponse ring(const PanelFrame& pf, const TuningArea& area, int row, bool left_half, const char* id_label,
                    std::string_view text, std::string_view name) {
  const ButtonResponse r =
      draw_concentric_button(area.ring(row, left_half), left_half, id_label, area.centre, RING_RADIUS, text, pf);
  note_item(name);
  return r;
}

void draw_step_rings(const PanelFrame& pf, const TuningArea& area, std::int32_t& tune_hz) {
  const std::uint8_t span = pf.shared.radio_state.scope_span;
  const auto half = static_cast<std::int32_t>(half_span_hz(span));
  if (ring(pf, area, 0, true, "STEP", half_span_label(span, false), "ring STEP -").clicked) tune_hz -= half;
  if (ring(pf, area, 0, false, "STEP", half_span_label(span, true), "ring STEP +").clicked) tune_hz += half;
}

void draw_scan_stop(const PanelFrame& pf, const TuningArea& area) {
  // Only a running scan can be stopped; otherwise the button is faded and takes no clicks.
  ImGui::BeginDisabled(pf.shared.radio_state.scan_direction == 0);
  if (ring(pf, area, 2, false, "SCAN", "STOP", "ring SCAN STOP").clicked) pf.send(CatCommand::ScanStop{});
  ImGui::EndDisabled();
}

void draw_scan_rings(const PanelFrame& pf, const TuningArea& area) {
  const std::uint32_t step = tuning_step(pf.panel.tuning_step_index).hz;
  if (ring(pf, area, 1, true, "SCAN", "<", "ring SCAN <").clicked) pf.send(CatCommand::ScanDown{step});
  if (ring(pf, area, 1, false, "SCAN", ">", "ring SCAN >").clicked) pf.send(CatCommand::ScanUp{step});

  std::uint64_t& level = pf.panel.scan_level_index;
  const std::string text = fmt::format("S{}", level % SCAN_LEVEL_COUNT + 1);
  const ButtonResponse r = ring(pf, area, 2, true, "SCAN LEVEL", text, "ring SCAN LEVEL");
  if (const int s = cycle_step(r, pf.input); s != 0) {
    level = cycle_index(level, SCAN_LEVEL_COUNT, s);
    pf.send(CatCommand::SetScanLevel{static_cast<std::uint8_t>(level)});
  }
  draw_scan_stop(pf, area);
}

void draw_scope_rings(const PanelFrame& pf, const TuningArea& area) {
  if (ring(pf, area, 3, true, "SCOPE", "CENTER", "ring SCOPE CENTER").clicked) {
    pf.send(CatCommand::SetScopeMode{SCOPE_MODE_CENTER});
  }
  // The span shown is the radio's: it changes with the next state, not here.
  const std::uint8_t span = pf.shared.radio_state.scope_span;
  const ButtonResponse r = ring(pf, area, 3, false, "SPAN", scope_span(span).label, "ring SPAN");
  if (const int s = cycle_step(r, pf.input); s != 0) {
    pf.send(CatCommand::SetScopeSpan{static_cast<std::uint8_t>(cycle_index(span, SCOPE_SPANS.size(), s))});
  }
}

Color32 dial_arc_colour(const cat::RadioState& state) {
  if (state.transmitting || state.split) return DIAL_ARC_ALERT;
  return state.vfo_b_selected == 1 ? DIAL_ARC_VFO_B : DIAL_ARC_VFO_A;
}

// An open arc of `segments` + 1 vertices from `start` over `sweep` radians (clockwise on screen).
void arc(const Painter& painter, ImVec2 c, float radius, float start, float sweep, int segments, Color32 colour,
         float width) {
  ImVec2 points[DIAL_TRACK_SEGMENTS + 1];
  const int n = std::min(segments, DIAL_TRACK_SEGMENTS);
  for (int i = 0; i <= n; ++i) {
    const float a = start + float(i) * sweep / float(n);
    points[i] = ImVec2(c.x + radius * std::cos(a), c.y + radius * std::sin(a));
  }
  painter.polyline(points, n + 1, colour, width);
}

void paint_dial(const Painter& p, ImVec2 c, Color32 arc_colour, float angle) {
  p.circle_filled(c, DIAL_FACE_RADIUS, DIAL_FACE);
  p.circle(c, DIAL_FACE_RADIUS, DIAL_FACE_RIM, DIAL_RIM_WIDTH);
  for (const float start : {DIAL_ARC_START_RIGHT, DIAL_ARC_START_LEFT}) {
    arc(p, c, DIAL_ARC_RADIUS, start, DIAL_ARC_SWEEP, DIAL_ARC_SEGMENTS, arc_colour, DIAL_ARC_WIDTH);
  }
  for (const float start : {DIAL_TRACK_START_LEFT, DIAL_TRACK_START_RIGHT}) {
    arc(p, c, DIAL_TRACK_RADIUS, start, DIAL_TRACK_SWEEP, DIAL_TRACK_SEGMENTS, DIAL_TRACK, DIAL_TRACK_WIDTH);
  }
  p.circle_filled(c, DIAL_KNOB_RADIUS, DIAL_KNOB);
  p.circle_filled(c, DIAL_KNOB_TOP_RADIUS, DIAL_KNOB_TOP);
  p.circle(c, DIAL_KNOB_TOP_RADIUS, DIAL_KNOB_RIM, DIAL_RIM_WIDTH);
  const ImVec2 marker(c.x + DIAL_MARKER_DISTANCE * std::sin(angle), c.y - DIAL_MARKER_DISTANCE * std::cos(angle));
  p.circle_filled(marker, DIAL_MARKER_RADIUS, DIAL_MARKER);
  p.circle(marker, DIAL_HALO_RADIUS, DIAL_MARKER_HALO, DIAL_HALO_WIDTH);
}

// Sensed before the rings, so that the points it owns are not theirs: their hover fill, clicks and
// wheel all follow ImGui's hover, which one item takes per frame.
bool sense_dial(const TuningArea& area) {
  const bool hovered = sense_hover("##dial", area.dial_square(), area.dial_owns(ImGui::GetMousePos()));
  note_item("dial");
  return hovered;
}

// The dial turns with the wheel only, one step per frame by the wheel's sign; it is never dragged.
void draw_dial(const PanelFrame& pf, ImVec2 c, bool hovered, std::uint32_t step_hz, std::int32_t& tune_hz) {
  int d = 0;
  if (hovered) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const float wheel = pf.input.snapshot.wheel_y;
    d = wheel > 0.0f ? 1 : (wheel < 0.0f ? -1 : 0);
  }
  float& angle = pf.panel.tuning_knob_angle;
  angle += DIAL_TURN_PER_NOTCH * float(d);
  paint_dial(Painter(ImGui::GetWindowDrawList()), c, dial_arc_colour(pf.shared.radio_state), angle);
  tune_hz += d * static_cast<std::int32_t>(step_hz);
}

}  // namespace

void draw_tuning_area(const PanelFrame& pf, float width, std::uint32_t step_hz, std::int32_t& tune_hz) {
  ImGui::Dummy(clamp_size(ImVec2(width, TUNING_AREA_HEIGHT)));
  TuningArea area;
  area.rect = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
  area.centre = area.rect.centre();
  area.column_width = std::max(1.0f, cell_width(width, 3) - RING_COLUMN_INSET);

  const bool dial_hovered = sense_dial(area);
  draw_step_rings(pf, area, tune_hz);
  draw_scan_rings(pf, area);
  draw_scope_rings(pf, area);
  draw_dial(pf, area.centre, dial_hovered, step_hz, tune_hz);
  // The STOP button's area is one more, empty item: the next row starts two spacings lower.
  ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

void send_tuning(const PanelFrame& pf, std::int32_t tune_hz) {
  if (tune_hz == 0) return;
  const cat::RadioState& state = pf.shared.radio_state;
  TuneDeltas deltas;
  if (tuning_target(state.vfo_b_selected, state.split) == TuneTarget::VfoA) {
    deltas.vfo_a = tune_hz;
  } else {
    deltas.vfo_b = tune_hz;
  }
  send_tune_commands(deltas, state, pf.shared.cat_command_tx);
}

}  // namespace rigpanel::ui
