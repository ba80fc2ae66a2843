#pragma once
// What the top of the central area keeps between frames: the tab shown below it and the ten
// quick-memory buttons with the file they are saved to. The VFO row keeps nothing.
#include "ui/top/quick_memory_bar.h"
#include "ui/top/tab_bar.h"

namespace rigpanel::ui {

struct TopState {
  MainTab selected_tab = MainTab::Spectrum;
  QuickSlotRow quick_slots_a;  // buttons 1-5, VFO A's row
  QuickSlotRow quick_slots_b;  // buttons 6-10, VFO B's row
  QuickMemoryBarState quick_memory_bar;
};

}  // namespace rigpanel::ui
