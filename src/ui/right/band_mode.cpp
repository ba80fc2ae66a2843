// The BAND and MODE groups: one button per band and per mode, lit by the selected VFO.
#include <imgui.h>

#include <optional>
#include <span>
#include <string>

#include "ui/right/band_plan.h"
#include "ui/right/groups.h"
#include "ui/right/style.h"
#include "ui/right/values.h"

namespace rigpanel::ui {
namespace {

using cat::CatCommand;

// Draws one row of band buttons side by side, each sized as one of BANDS_PER_ROW equal cells
// across `width`; pressing one tunes the selected VFO to the band's start for the configured
// region.
void draw_band_row(const PanelFrame& pf, std::span<const Band> bands, std::optional<std::string_view> current,
                   float width) {
  const cat::RadioState& state = pf.shared.radio_state;
  const settings::AppSettings& settings = pf.shared.settings;
  const ImVec2 size(cell_width(width, static_cast<int>(BANDS_PER_ROW)), SMALL_BUTTON_HEIGHT);
  bool first = true;
  for (const Band& band : bands) {
    if (!first) ImGui::SameLine();
    first = false;
    // Keyed by the meters name whatever the button shows.
    std::string label(band_button_text(band, settings.ui_band_format));
    label.append("###").append(band.meters);
    // When `current` is empty, because the VFO is outside every band, no button lights; for
    // example, 7100000 Hz lights only 40m.
    const bool lit = current && *current == band.meters;
    if (!draw_panel_button(label.c_str(), size, choice_fill(lit), LABEL_TEXT_SIZE, PANEL_BUTTON_ROUNDING, pf)) {
      continue;
    }
    // Split plays no part: the band goes to the selected VFO. The start is a band edge, in range.
    const std::uint32_t hz = band_start_hz(band, settings.iaru_region);
    if (state.vfo_b_active()) {
      pf.send(CatCommand::SetVfoBFreq{hz});
    } else {
      pf.send(CatCommand::SetVfoAFreq{hz});
    }
  }
}

// Draws one row of mode buttons; the lit one is the button whose text equals the selected VFO's
// mode string exactly.
void draw_mode_row(const PanelFrame& pf, std::span<const std::string_view> modes, float width) {
  const cat::RadioState& state = pf.shared.radio_state;
  const std::string& current = state.vfo_b_active() ? state.vfo_b_mode : state.vfo_a_mode;
  const ImVec2 size(cell_width(width, static_cast<int>(MODES_PER_ROW)), SMALL_BUTTON_HEIGHT);
  bool first = true;
  for (const std::string_view mode : modes) {
    if (!first) ImGui::SameLine();
    first = false;
    const std::string label(mode);
    if (draw_panel_button(label.c_str(), size, choice_fill(current == mode), LABEL_TEXT_SIZE,
                          PANEL_BUTTON_ROUNDING, pf)) {
      // The command carries the button's own text as the mode name.
      pf.send(CatCommand::SetMainMode{label});
    }
  }
}

}  // namespace

void draw_band_group(const PanelFrame& pf, float width) {
  const cat::RadioState& state = pf.shared.radio_state;
  // The lit band follows the same VFO that a pressed band button tunes, so the highlight moves to
  // the pressed band once the radio reports the new frequency.
  const std::uint32_t hz = state.vfo_b_active() ? state.vfo_b_hz : state.vfo_a_hz;
  const std::optional<std::string_view> current = current_band_label(hz, pf.shared.settings.iaru_region);
  const std::span<const Band> bands(BAND_TABLE);
  // Twelve bands at four per row give rows starting at offsets 0, 4 and 8.
  for (std::size_t at = 0; at < bands.size(); at += BANDS_PER_ROW) {
    draw_band_row(pf, bands.subspan(at, BANDS_PER_ROW), current, width);
  }
}

void draw_mode_group(const PanelFrame& pf, float width) {
  const std::span<const std::string_view> modes(MODE_BUTTONS);
  // Rows take MODES_PER_ROW modes at a time, in the table's order.
  for (std::size_t at = 0; at < modes.size(); at += MODES_PER_ROW) {
    draw_mode_row(pf, modes.subspan(at, MODES_PER_ROW), width);
  }
}

}  // namespace rigpanel::ui
