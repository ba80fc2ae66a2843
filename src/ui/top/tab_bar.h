#pragma once
// The tab bar: four fixed-size buttons that choose the central area's tab, centred when the row has
// room and scrolled sideways when it has not. The entry point is draw_tab_bar in panels.h.

namespace rigpanel::ui {

// The empty space before the first button that centres the four in `available` points; 0 when
// they do not fit (the bar then scrolls).
[[nodiscard]] float tab_bar_lead(float available);

}  // namespace rigpanel::ui
