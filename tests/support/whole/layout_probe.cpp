#include "support/whole/layout_probe.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include "support/ui/app_channels.h"
#include "ui/widgets/frame_context.h"
#include "ui/widgets/paint.h"

namespace rigpanel::whole::test {

namespace fs = std::filesystem;

std::map<std::string, ui::ItemRect> probe_layout(const settings::AppSettings& settings,
                                                 const std::vector<std::string>& names) {
  const fs::path dir = fs::temp_directory_path() / ("rigpanel_probe_" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(ui::DESIGN_WIDTH, ui::DESIGN_HEIGHT);
  io.DeltaTime = 1.0f / 60.0f;
  ui::ItemRegistry registry;
  registry.attach(context);
  std::map<std::string, ui::ItemRect> found;
  {
    ui::test::AppEnds ends;
    ui::CreationContext creation{context, nullptr};
    const std::unique_ptr<ui::RigpanelApp> app = ui::test::make_app(ends, settings, creation, dir);
    // Windows settle their sizes over the first frames.
    for (int i = 0; i < 3; ++i) {
      ImGui::NewFrame();
      ui::FrameContext frame;
      app->update(frame);
      ImGui::Render();
    }
    for (const std::string& name : names) {
      if (const std::optional<ui::ItemRect> rect = registry.find(name)) found.emplace(name, *rect);
    }
  }
  registry.detach();
  ImGui::DestroyContext(context);
  ImGui::SetCurrentContext(previous);
  fs::remove_all(dir);
  return found;
}

PixelBox inside(const ui::ItemRect& rect, int inset) {
  const int x0 = static_cast<int>(std::ceil(rect.min.x)) + inset;
  const int y0 = static_cast<int>(std::ceil(rect.min.y)) + inset;
  const int x1 = static_cast<int>(std::floor(rect.max.x)) - inset;
  const int y1 = static_cast<int>(std::floor(rect.max.y)) - inset;
  return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

}  // namespace rigpanel::whole::test
