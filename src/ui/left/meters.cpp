// The S-meter and the transmitter's bar meters of the left panel.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "ui/left/panel.h"
#include "ui/left/parts.h"
#include "ui/left/style.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {

namespace style = left_panel_style;

namespace {

// The lower half runs from -127 to -73 dBm (54 dB) and the upper half from -73 to -13 dBm (60 dB).
// Each half takes ANGLE_SPAN, and 248.4 + 21.6 meets ANGLE_S9 at 270.
constexpr float S9_DBM = -73.0f;
constexpr float SCALE_BOTTOM_DBM = -127.0f;
constexpr float ANGLE_BOTTOM = 248.4f;
constexpr float ANGLE_S9 = 270.0f;
constexpr float ANGLE_SPAN = 21.6f;  // each half of the scale

struct LabelledTick {
  float dbm;
  const char* label;
};
// Below S9 a labelled tick falls every 12 dB (S1 at -121 up to S9 at -73), and above it every 20
// dB.
constexpr LabelledTick LABELLED_TICKS[] = {{-121, "1"},   {-109, "3"},   {-97, "5"},    {-85, "7"},
                                           {-73, "9"},    {-53, "+20"},  {-33, "+40"},  {-13, "+60"}};
// Each plain tick lies halfway between two labelled ones.
constexpr float PLAIN_TICKS[] = {-115, -103, -91, -79, -63, -43, -23};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The scale's centre sits far below the area, so the arcs are a shallow bow across its top.
struct SmeterGeometry {
  ImVec2 min;
  ImVec2 max;
  ImVec2 centre;

  [[nodiscard]] ImVec2 at(float angle_deg, float radius) const {
    const float a = angle_deg * std::numbers::pi_v<float> / 180.0f;
    // Screen y grows downward, so 270° points straight up from the centre and smaller angles lean
    // left.
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
  }
  void spoke(const Painter& painter, float dbm, float from, float to, Color32 colour, float width) const {
    const float a = smeter_angle_deg(dbm);
    painter.line(at(a, from), at(a, to), colour, width);
  }
};

void paint_arc(const Painter& painter, const SmeterGeometry& g, float from_deg, float radius, Color32 colour,
               float width) {
  std::array<ImVec2, style::SMETER_ARC_POINTS> points;
  // The points divide the arc from from_deg to from_deg + ANGLE_SPAN into size - 1 equal steps.
  const float step = ANGLE_SPAN / static_cast<float>(points.size() - 1);
  for (std::size_t k = 0; k < points.size(); ++k) points[k] = g.at(from_deg + step * static_cast<float>(k), radius);
  painter.polyline(points.data(), static_cast<int>(points.size()), colour, width);
}

void paint_scale(const Painter& painter, const SmeterGeometry& g, ImFont* label_font) {
  paint_arc(painter, g, ANGLE_BOTTOM, style::SMETER_ARC_RADIUS, style::SMETER_LOW, style::SMETER_ARC_WIDTH);
  paint_arc(painter, g, ANGLE_BOTTOM, style::SMETER_INNER_ARC_RADIUS, style::SMETER_LOW, style::SMETER_INNER_ARC_WIDTH);
  paint_arc(painter, g, ANGLE_S9, style::SMETER_ARC_RADIUS, style::SMETER_HIGH, style::SMETER_ARC_WIDTH);
  paint_arc(painter, g, ANGLE_S9, style::SMETER_INNER_ARC_RADIUS, style::SMETER_HIGH, style::SMETER_INNER_ARC_WIDTH);

  for (float dbm : PLAIN_TICKS) {
    // No plain tick lies exactly on S9, while the labelled S9 tick counts as low through the <=
    // test.
    const Color32 colour = dbm > S9_DBM ? style::SMETER_HIGH : style::SMETER_PLAIN_TICK_LOW;
    g.spoke(painter, dbm, style::SMETER_ARC_RADIUS, style::SMETER_PLAIN_TICK_END, colour,
            style::SMETER_PLAIN_TICK_WIDTH);
  }
  for (const LabelledTick& tick : LABELLED_TICKS) {
    const Color32 colour = tick.dbm <= S9_DBM ? style::SMETER_LOW : style::SMETER_HIGH;
    g.spoke(painter, tick.dbm, style::SMETER_ARC_RADIUS, style::SMETER_LABEL_TICK_END, colour,
            style::SMETER_LABEL_TICK_WIDTH);
    const ImVec2 p = g.at(smeter_angle_deg(tick.dbm), style::SMETER_LABEL_RADIUS);
    painter.text_centred(label_font, style::SMETER_LABEL_SIZE, p, p, colour, tick.label);
  }
}

void paint_corner_labels(const Painter& painter, const SmeterGeometry& g, ImFont* font) {
  const float size = style::SMETER_CORNER_SIZE;
  const float y = g.min.y + style::SMETER_CORNER_INSET_Y;
  painter.text(font, size, ImVec2(g.min.x + style::SMETER_CORNER_INSET_X, y), WHITE, "S");
  // "dB" is measured at its drawing size so that its right edge keeps the same inset as "S" keeps
  // on the left.
  const float db_width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, "dB").x;
  painter.text(font, size, ImVec2(g.max.x - style::SMETER_CORNER_INSET_X - db_width, y), WHITE, "dB");
}

void paint_readout(const Painter& painter, const SmeterGeometry& g, ImFont* font, float dbm) {
  // The readout box is centred on the scale's centre line, SMETER_READOUT_RISE above the area's
  // bottom.
  const ImVec2 c(g.centre.x, g.max.y - style::SMETER_READOUT_RISE);
  const ImVec2 half(style::SMETER_READOUT_WIDTH * 0.5f, style::SMETER_READOUT_HEIGHT * 0.5f);
  const ImVec2 box_min(c.x - half.x, c.y - half.y);
  const ImVec2 box_max(c.x + half.x, c.y + half.y);
  painter.rect_filled(box_min, box_max, style::SMETER_HIGH, style::SMETER_READOUT_ROUNDING);
  painter.text_centred(font, style::SMETER_READOUT_SIZE, c, c, WHITE, smeter_readout(dbm));
}

struct TxMeterRow {
  TxMeter meter;
  const char* label;
  // A pointer to member lets one loop read each meter byte from the radio state.
  std::uint8_t cat::RadioState::*field;
};
constexpr TxMeterRow TX_METER_ROWS[] = {
    {TxMeter::Po, "PO", &cat::RadioState::po_meter},     {TxMeter::Comp, "COMP", &cat::RadioState::comp_meter},
    {TxMeter::Alc, "ALC", &cat::RadioState::alc_meter},  {TxMeter::Vdd, "VDD", &cat::RadioState::vdd_meter},
    {TxMeter::Id, "ID", &cat::RadioState::id_meter},     {TxMeter::Swr, "SWR", &cat::RadioState::swr_meter},
};

}  // namespace

float smeter_angle_deg(float dbm) {
  // A NaN reading rests the needle at the scale's left end.
  if (std::isnan(dbm)) dbm = SCALE_BOTTOM_DBM;
  // Example: -100 dBm gives 27 / 54 = 0.5 and 259.2°, and -43 dBm gives 30 / 60 = 0.5 and 280.8°.
  // Readings past -13 dBm stop at 291.6°.
  if (dbm <= S9_DBM) return ANGLE_BOTTOM + ANGLE_SPAN * clamp01((dbm - SCALE_BOTTOM_DBM) / (S9_DBM - SCALE_BOTTOM_DBM));
  return ANGLE_S9 + ANGLE_SPAN * clamp01((dbm - S9_DBM) / 60.0f);
}

std::string smeter_readout(float dbm) {
  if (std::isnan(dbm)) dbm = SCALE_BOTTOM_DBM;
  if (dbm <= S9_DBM) {
    // Clamped as a float first: the conversion then always fits.
    const float units = std::clamp(std::round((dbm - SCALE_BOTTOM_DBM) / 6.0f), 0.0f, 9.0f);
    return fmt::format("S{}", static_cast<int>(units));
  }
  // No upper limit, and no integer conversion that a huge value could overflow.
  return fmt::format("+{:.0f}", std::round(dbm - S9_DBM));
}

std::string tx_meter_text(TxMeter meter, std::uint8_t raw) {
  // raw maps onto 0..1 over 255 steps. For example, raw 128 gives "50 W" on PO, while VDD spans
  // 10.0..16.0 V and SWR 1.0..3.0.
  const float f = static_cast<float>(raw) / 255.0f;
  switch (meter) {
    case TxMeter::Po: return fmt::format("{:.0f} W", 100.0f * f);
    case TxMeter::Comp: return fmt::format("{:.0f} dB", 20.0f * f);
    case TxMeter::Alc: return fmt::format("{:.0f} %", 100.0f * f);
    case TxMeter::Vdd: return fmt::format("{:.1f} V", 10.0f + 6.0f * f);
    case TxMeter::Id: return fmt::format("{:.1f} A", 25.0f * f);
    case TxMeter::Swr: return fmt::format("{:.1f}", 1.0f + 2.0f * f);
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

namespace left_panel_parts {

void draw_smeter(float dbm, const Fonts& fonts) {
  // The width is at least 1, so the placeholder keeps a positive size when no room is left.
  const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
  ImGui::Dummy(ImVec2(width, style::SMETER_HEIGHT));
  note_item("smeter");
  SmeterGeometry g;
  g.min = ImGui::GetItemRectMin();
  g.max = ImGui::GetItemRectMax();
  g.centre = ImVec2((g.min.x + g.max.x) * 0.5f, g.min.y + style::SMETER_CENTRE_DROP);

  const Painter painter(ImGui::GetWindowDrawList());
  paint_scale(painter, g, font_or_current(fonts, FontFamily::Proportional, style::SMETER_LABEL_SIZE));
  // The needle is drawn after the scale, so it lies over the arcs and ticks.
  g.spoke(painter, dbm, style::SMETER_NEEDLE_START, style::SMETER_NEEDLE_END, style::SMETER_NEEDLE,
          style::SMETER_NEEDLE_WIDTH);
  paint_corner_labels(painter, g, font_or_current(fonts, FontFamily::Proportional, style::SMETER_CORNER_SIZE));
  paint_readout(painter, g, font_or_current(fonts, FontFamily::Proportional, style::SMETER_READOUT_SIZE), dbm);
}

void draw_tx_meters(const cat::RadioState& state, const Fonts& fonts) {
  for (const TxMeterRow& row : TX_METER_ROWS) {
    const std::uint8_t raw = state.*row.field;
    // The bar fills in proportion to raw / 255, the same fraction the text is scaled from.
    draw_horizontal_meter(row.label, tx_meter_text(row.meter, raw), static_cast<float>(raw) / 255.0f, fonts);
  }
}

}  // namespace left_panel_parts
}  // namespace rigpanel::ui
