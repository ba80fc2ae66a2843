#pragma once
// The "Information" window that reports an export's outcome until the operator presses OK.
#include <imgui.h>

#include <optional>
#include <string>

namespace rigpanel::ui::tabs::log {

struct LogInfoWindow {
  std::optional<std::string> message;  // absent: no window
};

// While a message is present: the window centred on the tab area (area_min, area_size), its
// content tab_width / 2 wide and 9/16 of that high; OK makes the message absent.
void draw_log_info_window(LogInfoWindow& info, ImVec2 area_min, ImVec2 area_size, float tab_width,
                          ImFont* message_font, ImFont* button_font);

}  // namespace rigpanel::ui::tabs::log
