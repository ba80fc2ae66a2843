/*
 * Draws the modal-like "Information" window while a message is present. draw_log_info_window
 * derives a fixed content size from the tab's width and reserves it with a spacer. It then paints
 * the message centred in the upper part through draw_message and places OK in the bottom strip.
 * Pressing OK resets the message, so the window is no longer drawn from the next frame on.
 */
#include "ui/tabs/log/info_window.h"

#include <algorithm>
#include <cfloat>

#include "ui/tabs/log/style.h"
#include "ui/widgets/controls.h"

namespace rigpanel::ui::tabs::log {
namespace {

// The message centred in the upper part, wrapped at its width when it is longer.
void draw_message(const std::string& message, ImVec2 min, ImVec2 size, ImFont* font) {
  if (font == nullptr) font = ImGui::GetFont();
  const float points = font->FontSize * font->Scale;
  const char* begin = message.data();
  const char* end = begin + message.size();
  // Measured with wrapping at the area's width, which is the same width AddText wraps at below.
  const ImVec2 text = font->CalcTextSizeA(points, FLT_MAX, size.x, begin, end);
  // Centred both ways; text larger than the area is clamped to start at its top-left.
  const ImVec2 pos(min.x + std::max(0.0f, (size.x - text.x) * 0.5f), min.y + std::max(0.0f, (size.y - text.y) * 0.5f));
  ImGui::GetWindowDrawList()->AddText(font, points, pos, ImGui::GetColorU32(ImGuiCol_Text), begin, end, size.x);
}

}  // namespace

void draw_log_info_window(LogInfoWindow& info, ImVec2 area_min, ImVec2 area_size, float tab_width,
                          ImFont* message_font, ImFont* button_font) {
  if (!info.message) return;
  // A 1000-point tab gives 500 wide and 500 × 9 / 16 = 281.25 high; the height never drops below
  // the strip plus one point.
  const float width = std::max(1.0f, tab_width * LOG_INFO_WIDTH_SHARE);
  const float height =
      std::max(LOG_INFO_BUTTON_STRIP_HEIGHT + 1.0f, width * LOG_INFO_ASPECT_HEIGHT / LOG_INFO_ASPECT_WIDTH);
  const ImVec2 centre(area_min.x + area_size.x * 0.5f, area_min.y + area_size.y * 0.5f);
  // Centred only when the window appears, with a 0.5 pivot on its middle.
  ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  bool ok = false;
  if (ImGui::Begin("Information", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // The spacer gives the content its size, and AlwaysAutoResize fits the window to it.
    ImGui::Dummy(ImVec2(width, height));
    draw_message(*info.message, origin, ImVec2(width, height - LOG_INFO_BUTTON_STRIP_HEIGHT), message_font);
    note_item("log_info_message");

    ImGui::PushFont(button_font);
    // OK's width is its text plus frame padding on both sides.
    const ImVec2 button(ImGui::CalcTextSize("OK").x + ImGui::GetStyle().FramePadding.x * 2.0f, ImGui::GetFrameHeight());
    const float strip_top = origin.y + height - LOG_INFO_BUTTON_STRIP_HEIGHT;
    // Right edge 15 points in from the content's, centred in the strip's height.
    ImGui::SetCursorScreenPos(ImVec2(origin.x + width - LOG_INFO_BUTTON_INSET - button.x,
                                     strip_top + std::max(0.0f, (LOG_INFO_BUTTON_STRIP_HEIGHT - button.y) * 0.5f)));
    ok = ImGui::Button("OK", button);
    note_item("OK");
    ImGui::PopFont();
  }
  // End is called whether or not Begin returned true, as ImGui requires.
  ImGui::End();
  // The message is dropped only after the window is ended, so this frame is completed.
  if (ok) info.message.reset();
}

}  // namespace rigpanel::ui::tabs::log
