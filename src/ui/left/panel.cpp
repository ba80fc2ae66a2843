// The left side panel: six framed groups, top to bottom, in a scroll area without a scroll bar.
//
//   Labels                   centred texts
//   Scope controls           the TIME/LEVEL and ATT heading rows, SetAfScope
//   Groups, in screen order  title, S-meter, AF oscilloscope, AF FFT, TX meters, clock
//   Pure parts               control cycles, clock reading
//   Entry                    draw_left_panel_at
#include "ui/left/panel.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <climits>

#include <fmt/format.h>

#include "ui/left/audio_scope.h"
#include "ui/left/parts.h"
#include "ui/left/style.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/group_frame.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {

namespace style = left_panel_style;

namespace {

// ---- Labels -----------------------------------------------------------------------------------

void text_in(ImFont* font, Color32 colour, const char* text) {
  ImGui::PushFont(font);
  ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(colour));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

// A text centred in the available width of the current layout.
void text_centred(ImFont* font, Color32 colour, const char* text) {
  ImGui::PushFont(font);
  const float w = ImGui::CalcTextSize(text).x;
  ImGui::PopFont();
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (ImGui::GetContentRegionAvail().x - w) * 0.5f));
  text_in(font, colour, text);
}

// What the groups of one frame work with.
struct LeftPanelModel {
  LeftPanelState& panel;
  SharedState& shared;
  const ScopeReadings& scope;
};

// ---- Scope controls ---------------------------------------------------------------------------

// A heading row whose controls are placed from the right edge inward, the item spacing between
// neighbours as in any row.
struct ControlRow {
  Row row;
  ImFont* font;
  float right;  // the right edge of what is still free
  bool first = true;

  float text_width(const char* text) const {
    ImGui::PushFont(font);
    const float w = ImGui::CalcTextSize(text, nullptr, true).x;
    ImGui::PopFont();
    return w;
  }
  // Takes `width` off the free part, after the spacing to the item on its right.
  void place(float width, float height) {
    if (!first) right -= ImGui::GetStyle().ItemSpacing.x;
    first = false;
    right -= width;
    row.move_to(right - row.origin.x, height);
  }
  void label(const char* text, Color32 accent, const char* name) {
    place(text_width(text), LABEL_TEXT_SIZE);
    text_in(font, accent, text);
    note_item(name);
  }
  // The standard button in white 12-point text, blue while its setting is off its first value.
  bool button(const std::string& label, bool at_first, const char* name) {
    ImGui::PushFont(font);
    const ImVec2 size(text_width(label.c_str()) + 2.0f * ImGui::GetStyle().FramePadding.x, ImGui::GetFrameHeight());
    place(size.x, size.y);
    const PinnedButtonFill pinned(at_first ? style::SCOPE_BUTTON_FIRST : style::SCOPE_BUTTON_CHANGED);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(WHITE));
    const bool clicked = ImGui::Button(label.c_str(), size);
    note_item(name);
    ImGui::PopStyleColor();
    ImGui::PopFont();
    return clicked;
  }
  void space(float points) { right -= points; }
};

ControlRow begin_control_row(const char* title, const Fonts& fonts, Color32 accent) {
  ControlRow r{begin_row(0.0f), label_font(fonts), 0.0f};
  r.right = r.row.right();
  r.row.move_to(0.0f, GROUP_HEADING_SIZE);
  draw_group_heading(title, fonts, accent);
  return r;
}

void send_af_scope(LeftPanelModel& m) {
  // A full or closed channel drops it; the next click sends all three settings again.
  const LeftPanelState& p = m.panel;
  (void)m.shared.cat_command_tx.try_send(
      cat::CatCommand::SetAfScope{p.af_scope_att_db, p.af_scope_level_db, p.af_scope_time_ms});
}

void draw_af_controls(LeftPanelModel& m, const Fonts& fonts, Color32 accent) {
  ControlRow r = begin_control_row("AF OSCILLOSCOPE", fonts, accent);
  bool changed = false;
  if (r.button(fmt::format("{}ms###af_time", m.panel.af_scope_time_ms), m.panel.af_scope_time_ms == 1, "af_time")) {
    m.panel.af_scope_time_ms = next_af_time_ms(m.panel.af_scope_time_ms);
    changed = true;
  }
  r.space(style::CONTROL_GAP);
  r.label("TIME", accent, "af_time_label");
  r.space(style::TIME_LEVEL_GAP);
  if (r.button(fmt::format("{}dB###af_level", m.panel.af_scope_level_db), m.panel.af_scope_level_db == 0, "af_level")) {
    m.panel.af_scope_level_db = next_af_db(m.panel.af_scope_level_db);
    changed = true;
  }
  r.space(style::CONTROL_GAP);
  r.label("LEVEL", accent, "af_level_label");
  end_row();
  if (changed) send_af_scope(m);
}

void draw_af_att_button(LeftPanelModel& m, const Fonts& fonts, Color32 accent) {
  ControlRow r = begin_control_row("AF FFT", fonts, accent);
  const bool clicked =
      r.button(fmt::format("{}dB###af_att", m.panel.af_scope_att_db), m.panel.af_scope_att_db == 0, "af_att");
  r.space(style::ATT_GAP);
  r.label("ATT", accent, "af_att_label");
  end_row();
  if (clicked) {
    m.panel.af_scope_att_db = next_af_db(m.panel.af_scope_att_db);
    send_af_scope(m);
  }
}

// A rectangle the full available width that senses nothing.
ItemRect reserve_area(float height, const char* name) {
  ImGui::Dummy(clamp_size(ImVec2(ImGui::GetContentRegionAvail().x, height)));
  note_item(name);
  return {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

// ---- Groups, in screen order ------------------------------------------------------------------

void draw_title(const Fonts& fonts) {
  const GroupFrame frame(GroupBottom::Extent);
  text_centred(font_or_current(fonts, FontFamily::Title, style::TITLE_SIZE), style::TITLE, "FT-710");
  text_centred(font_or_current(fonts, FontFamily::Title, style::SUBTITLE_SIZE), style::TITLE, "HF/50MHz TRANSCEIVER");
}

void draw_smeter_group(const LeftPanelModel& m, const Fonts& fonts, Color32 accent) {
  const GroupFrame frame(GroupBottom::Extent);
  draw_group_heading("S-METER", fonts, accent);
  add_space(style::SMETER_HEADING_SPACE);
  left_panel_parts::draw_smeter(m.scope.smeter_dbm, fonts);
}

void draw_af_scope_group(LeftPanelModel& m, const Fonts& fonts, Color32 accent) {
  const GroupFrame frame(GroupBottom::Extent);
  draw_af_controls(m, fonts, accent);
  const ItemRect box = reserve_area(style::AF_SCOPE_HEIGHT, "af_scope");
  paint_af_scope(Painter(ImGui::GetWindowDrawList()), box.min, box.max, m.scope.af_waveform);
}

void draw_af_fft_group(LeftPanelModel& m, const FrameContext& frame_context, const Fonts& fonts, Color32 accent) {
  const GroupFrame frame(GroupBottom::Extent);
  draw_af_att_button(m, fonts, accent);
  const Painter painter(ImGui::GetWindowDrawList());
  const ItemRect box = reserve_area(style::AF_FFT_HEIGHT, "af_fft");
  // A plain texture on the renderer's context, so any GL version shows it; headless frames have none.
  AfWaterfallTexture* texture = frame_context.gl_context ? &m.panel.af_waterfall_texture : nullptr;
  paint_af_fft(painter, box.min, box.max, m.scope.af_smoothed, m.scope.af_rows, m.shared.settings.af_waterfall_vmin,
               m.shared.settings.af_waterfall_vmax, texture);
  add_space(style::AF_AXIS_SPACE);
  const ItemRect axis = reserve_area(style::AF_AXIS_HEIGHT, "af_axis");
  paint_af_axis(painter, font_or_current(fonts, FontFamily::Proportional, style::AF_AXIS_SIZE), axis.min, axis.max);
}

void draw_tx_meters_group(const LeftPanelModel& m, const Fonts& fonts, Color32 accent) {
  const GroupFrame frame(GroupBottom::Extent);
  draw_group_heading("TX METERS", fonts, accent);
  add_space(style::TX_HEADING_SPACE);
  left_panel_parts::draw_tx_meters(m.shared.radio_state, fonts);
}

void clock_column(const Fonts& fonts, const char* caption, const std::tm& t, Color32 time_colour) {
  std::array<char, 32> date{};
  std::array<char, 32> time{};
  std::strftime(date.data(), date.size(), "%Y-%m-%d", &t);
  std::strftime(time.data(), time.size(), "%H:%M:%S", &t);
  const auto font = [&](float points) { return font_or_current(fonts, FontFamily::Proportional, points); };
  text_centred(font(style::CLOCK_CAPTION_SIZE), style::CLOCK_CAPTION, caption);
  text_centred(font(style::CLOCK_DATE_SIZE), WHITE, date.data());
  text_centred(font(style::CLOCK_TIME_SIZE), time_colour, time.data());
}

bool clock_button(const Fonts& fonts, const char* text) {
  ImGui::PushFont(label_font(fonts));
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  const ImVec2 text_size = ImGui::CalcTextSize(text);
  const ImVec2 size(std::max(style::CLOCK_BUTTON_MIN_WIDTH, text_size.x + 2.0f * padding.x),
                    std::max(style::CLOCK_BUTTON_MIN_HEIGHT, text_size.y + 2.0f * padding.y));
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (ImGui::GetContentRegionAvail().x - size.x) * 0.5f));
  const PinnedButtonFill pinned(style::CLOCK_BUTTON);
  ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(WHITE));
  const bool clicked = ImGui::Button(text, size);
  note_item(text);
  ImGui::PopStyleColor();
  ImGui::PopFont();
  return clicked;
}

void draw_clock(LeftPanelModel& m, const Fonts& fonts, Color32 accent, std::chrono::system_clock::time_point now) {
  const GroupFrame frame(GroupBottom::Extent);
  draw_group_heading("DATE TIME", fonts, accent);
  add_space(style::CLOCK_HEADING_SPACE);
  // One reading for both columns and both buttons, so a click sends what its column shows.
  const ClockReading reading = read_clock(now);
  if (!ImGui::BeginTable("##clock", 3, ImGuiTableFlags_SizingStretchSame)) return;
  ImGui::TableNextColumn();
  clock_column(fonts, "LOC", reading.local, style::CLOCK_LOCAL_TIME);
  ImGui::TableNextColumn();
  clock_column(fonts, "UTC", reading.utc, style::CLOCK_UTC_TIME);
  ImGui::TableNextColumn();
  add_space(style::CLOCK_BUTTONS_SPACE);
  std::optional<cat::command::SetClock> command;
  if (clock_button(fonts, "SYNC LOC")) command = clock_command(reading.local);
  if (clock_button(fonts, "SYNC UTC")) command = clock_command(reading.utc);
  ImGui::EndTable();
  if (command) (void)m.shared.cat_command_tx.try_send(cat::CatCommand(*command));
}

}  // namespace

// ---- Pure parts -------------------------------------------------------------------------------

std::uint32_t next_af_time_ms(std::uint32_t ms) {
  constexpr std::uint32_t CYCLE[] = {1, 3, 10, 30, 100, 300};
  const auto* at = std::find(std::begin(CYCLE), std::end(CYCLE), ms);
  if (at == std::end(CYCLE) || at + 1 == std::end(CYCLE)) return CYCLE[0];
  return at[1];
}

std::uint8_t next_af_db(std::uint8_t db) {
  switch (db) {
    case 0: return 10;
    case 10: return 20;
    default: return 0;
  }
}

ClockReading read_clock(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  ClockReading reading;
  localtime_r(&t, &reading.local);
  gmtime_r(&t, &reading.utc);
  return reading;
}

cat::command::SetClock clock_command(const std::tm& t) {
  auto field = [](int v, int lo, int hi) { return std::clamp(v, lo, hi); };
  return {static_cast<std::uint16_t>(field(t.tm_year + 1900, 0, 65535)),
          static_cast<std::uint8_t>(field(t.tm_mon + 1, 1, 12)),
          static_cast<std::uint8_t>(field(t.tm_mday, 1, 31)),
          static_cast<std::uint8_t>(field(t.tm_hour, 0, 23)),
          static_cast<std::uint8_t>(field(t.tm_min, 0, 59)),
          static_cast<std::uint8_t>(field(t.tm_sec, 0, 60))};
}

// ---- Entry ------------------------------------------------------------------------------------

void draw_left_panel_at(LeftPanelState& panel, SharedState& shared, const ScopeReadings& scope, FrameContext& frame,
                        Color32 accent, std::chrono::system_clock::time_point now) {
  LeftPanelModel model{.panel = panel, .shared = shared, .scope = scope};
  const Fonts& fonts = frame.fonts != nullptr ? *frame.fonts : shared.fonts;
  // The content scrolls by wheel or drag when the window is shorter than it, but shows no bar; the
  // arrows reach its controls straight from the region.
  ImGui::BeginChild("##left_scroll", clamp_size(ImGui::GetContentRegionAvail()), false,
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NavFlattened);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, GROUP_ITEM_SPACING));
  add_space(SIDE_PANEL_TOP_SPACE);
  draw_title(fonts);
  draw_smeter_group(model, fonts, accent);
  draw_af_scope_group(model, fonts, accent);
  draw_af_fft_group(model, frame, fonts, accent);
  draw_tx_meters_group(model, fonts, accent);
  draw_clock(model, fonts, accent, now);
  note_item("left_panel_content_end");
  ImGui::PopStyleVar();
  ImGui::EndChild();
}

}  // namespace rigpanel::ui
