#pragma once
// The tab bar: four fixed-size buttons that choose the central area's tab, centred when the row has
// room and scrolled sideways when it has not.
#include <cstdint>

#include "ui/widgets/frame_context.h"

namespace rigpanel::ui {

// The tabs of the central area, in tab-bar order.
enum class MainTab : std::uint8_t { Spectrum = 0, Memory = 1, Log = 2, Console = 3 };
const char* main_tab_label(MainTab tab);

// The empty space before the first button that centres the four in `available` points; 0 when
// they do not fit (the bar then scrolls).
[[nodiscard]] float tab_bar_lead(float available);

// The four buttons in the current layout; a click changes `selected` in the same frame.
void draw_tab_bar(MainTab& selected, FrameContext& frame);

}  // namespace rigpanel::ui
