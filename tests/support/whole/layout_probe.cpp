/*
 * Draws the real application headless with the given settings to find control rectangles by name,
 * and turns a rectangle into whole pixel bounds.
 */
#include "support/whole/layout_probe.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "support/ui/headless_app.h"

namespace rigpanel::whole::test {

std::map<std::string, ui::ItemRect> probe_layout(const settings::AppSettings& settings,
                                                 const std::vector<std::string>& names) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  std::map<std::string, ui::ItemRect> found;
  {
    ui::test::HeadlessApp probe;
    probe.build(settings);
    probe.run(3);  // windows settle their sizes over the first frames
    for (const std::string& name : names) {
      if (const std::optional<ui::ItemRect> rect = probe.h.items().find(name)) found.emplace(name, *rect);
    }
  }
  ImGui::SetCurrentContext(previous);
  return found;
}

PixelBox inside(const ui::ItemRect& rect, int inset) {
  const int x0 = static_cast<int>(std::ceil(rect.min.x)) + inset;
  const int y0 = static_cast<int>(std::ceil(rect.min.y)) + inset;
  const int x1 = static_cast<int>(std::floor(rect.max.x)) - inset;
  const int y1 = static_cast<int>(std::floor(rect.max.y)) - inset;
  // Edges round inward: a rectangle from 10.3 to 20.7 with inset 1 gives x 12 and width 7; width
  // and height never drop below 1.
  return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

}  // namespace rigpanel::whole::test
