#pragma once
// Where the program's controls lie in its window: the real panel, drawn headless at the design
// canvas (the window's size at scale 1 under Xvfb without a window manager) from the same settings,
// its controls found by name. A layout change moves the probe with it.
#include <map>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "ui/widgets/controls.h"

namespace rigpanel::whole::test {

// The rectangle of each named control after a few frames; a name the panel never drew is missing.
std::map<std::string, ui::ItemRect> probe_layout(const settings::AppSettings& settings,
                                                 const std::vector<std::string>& names);

// Pixel bounds inside a rectangle, `inset` pixels in from each edge, as (x, y, width, height).
struct PixelBox {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  int centre_x() const { return x + w / 2; }
  int centre_y() const { return y + h / 2; }
};
PixelBox inside(const ui::ItemRect& rect, int inset);

}  // namespace rigpanel::whole::test
