#include "ui/top/tab_bar.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>

#include "ui/top/style.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {
namespace {

struct TabButton {
  MainTab tab;
  const char* id;  // also the button's name for the tests
};
constexpr TabButton TAB_BUTTONS[] = {
    {MainTab::Spectrum, "tab_spectrum"},
    {MainTab::Memory, "tab_memory"},
    {MainTab::Log, "tab_log"},
    {MainTab::Console, "tab_console"},
};
constexpr std::size_t TAB_COUNT = std::size(TAB_BUTTONS);
constexpr float TAB_BAR_WIDTH = TAB_COUNT * TAB_WIDTH + (TAB_COUNT - 1) * TAB_GAP;

// One tab; a click selects it before it is painted, so it shows selected in the same frame.
void draw_tab_button(const TabButton& button, MainTab& selected, const FrameContext& frame) {
  const ButtonResponse r = interact(button.id, ImVec2(TAB_WIDTH, TAB_HEIGHT), frame.input);
  if (r.clicked) selected = button.tab;

  const Painter painter(ImGui::GetWindowDrawList());
  const bool is_selected = selected == button.tab;
  painter.rect_filled(r.min, r.max, is_selected ? TAB_FILL_SELECTED : BUTTON_IDLE);
  if (is_selected) {
    // Inset by half the stroke so the outline stays inside the button.
    const float inset = TAB_OUTLINE_WIDTH * 0.5f;
    painter.list()->AddRect(ImVec2(r.min.x + inset, r.min.y + inset), ImVec2(r.max.x - inset, r.max.y - inset),
                            to_imgui(TAB_OUTLINE), 0.0f, 0, TAB_OUTLINE_WIDTH);
  }
  ImFont* font = font_or_current(frame.fonts, FontFamily::Proportional, TAB_TEXT_SIZE);
  painter.text_centred(font, TAB_TEXT_SIZE, r.min, r.max, TAB_TEXT, main_tab_label(button.tab));
  paint_focus_frame(r.min, r.max);
}

}  // namespace

const char* main_tab_label(MainTab tab) {
  switch (tab) {
    case MainTab::Spectrum: return "SPECTRUM";
    case MainTab::Memory: return "MEMORY";
    case MainTab::Log: return "LOG";
    case MainTab::Console: return "CONSOLE";
  }
  return "";
}

float tab_bar_lead(float available) {
  return available > TAB_BAR_WIDTH ? (available - TAB_BAR_WIDTH) * 0.5f : 0.0f;
}

void draw_tab_bar(MainTab& selected, FrameContext& frame) {
  const float available = std::max(1.0f, ImGui::GetContentRegionAvail().x);
  // The scroll bar sits inside the area, below the buttons, only when they do not fit. A vertical
  // wheel passes through to the window (which ignores it); a sideways one scrolls the bar. The
  // arrows reach the tabs from the rest of the region.
  const float height = TAB_HEIGHT + (TAB_BAR_WIDTH > available ? ImGui::GetStyle().ScrollbarSize : 0.0f);

  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  const bool open = ImGui::BeginChild("##tab_bar", ImVec2(available, height), false,
                                      ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NavFlattened);
  ImGui::PopStyleVar();
  if (open) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, ImGui::GetStyle().ItemSpacing.y));
    const float lead = tab_bar_lead(available);
    if (lead > 0.0f) {
      ImGui::Dummy(ImVec2(lead, TAB_HEIGHT));
      ImGui::SameLine(0.0f, 0.0f);
    }
    for (std::size_t i = 0; i < TAB_COUNT; ++i) {
      if (i > 0) ImGui::SameLine(0.0f, TAB_GAP);
      draw_tab_button(TAB_BUTTONS[i], selected, frame);
    }
    ImGui::PopStyleVar();
  }
  // 1.86 wants EndChild whatever BeginChild returned.
  ImGui::EndChild();
}

}  // namespace rigpanel::ui
