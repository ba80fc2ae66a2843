// CPU cost of one full RigpanelApp::update at the 1704 x 1000 design canvas: a headless ImGui
// context with the real fonts, no window and no rasterising (NewFrame, update, Render). Variants: the
// SPECTRUM tab with an idle console, and the CONSOLE tab holding its full 1000 lines with a new line
// arriving every frame.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <fmt/format.h>

#include "support/ui/app_channels.h"
#include "ui/shell/app.h"

namespace {

namespace fs = std::filesystem;
using namespace rigpanel;
using namespace rigpanel::ui;

class HeadlessApp {
 public:
  HeadlessApp() {
    dir_ = fs::temp_directory_path() / ("rigpanel_frame_bench_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1704, 1000);
    io.DeltaTime = 1.0f / 60.0f;
    CreationContext context{ctx_, nullptr};
    app_ = test::make_app(ends_, settings::AppSettings{}, context, dir_);
  }
  ~HeadlessApp() {
    app_.reset();
    ImGui::DestroyContext(ctx_);
    fs::remove_all(dir_);
  }

  void frame() {
    ImGui::NewFrame();
    FrameContext frame;
    app_->update(frame);
    ImGui::Render();
    while (ends_.commands.try_recv()) {
    }
  }

  RigpanelApp& app() { return *app_; }
  Sender<std::string>& console() { return ends_.console; }

 private:
  fs::path dir_;
  ImGuiContext* ctx_ = nullptr;
  std::unique_ptr<RigpanelApp> app_;
  test::AppEnds ends_;
};

void BM_FrameSpectrumTab(benchmark::State& state) {
  HeadlessApp h;
  for (int i = 0; i < 3; ++i) h.frame();
  for (auto _ : state) h.frame();
  state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}
BENCHMARK(BM_FrameSpectrumTab)->Unit(benchmark::kMicrosecond);

void BM_FrameConsoleTabFull(benchmark::State& state) {
  HeadlessApp h;
  h.app().selected_tab = MainTab::Console;
  for (int i = 0; i < 1000; ++i) {
    h.console().try_send(fmt::format("[12:00:00.000] [INFO] rigpanel::cat::manager DEBUG SEND: FA{:09};", i));
    if (i % 400 == 399) h.frame();
  }
  for (int i = 0; i < 3; ++i) h.frame();
  int n = 0;
  for (auto _ : state) {
    h.console().try_send(fmt::format("[12:00:00.000] [WARN] line {}", n++));
    h.frame();
  }
  state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}
BENCHMARK(BM_FrameConsoleTabFull)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
