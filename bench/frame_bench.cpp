// CPU cost of one full RigpanelApp::update at the 1704 x 1000 design canvas: a headless ImGui
// context with the real fonts, no window and no rasterising (NewFrame, update, Render). Variants: the
// SPECTRUM tab with an idle console, and the CONSOLE tab holding its full 1000 lines with a new line
// arriving every frame.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include <fmt/format.h>

#include "support/ui/headless_app.h"

namespace {

using namespace rigpanel;
using namespace rigpanel::ui;

// The application with the commands it sends thrown away after each frame.
class Frames {
 public:
  Frames() { a_.build(); }

  void frame() {
    a_.run(1);
    while (a_.ends.commands.try_recv()) {
    }
  }

  RigpanelApp& app() { return *a_.app; }
  Sender<std::string>& console() { return a_.ends.console; }

 private:
  ui::test::HeadlessApp a_;
};

void BM_FrameSpectrumTab(benchmark::State& state) {
  Frames h;
  for (int i = 0; i < 3; ++i) h.frame();
  for (auto _ : state) h.frame();
  state.counters["vertices"] = ImGui::GetDrawData()->TotalVtxCount;
}
BENCHMARK(BM_FrameSpectrumTab)->Unit(benchmark::kMicrosecond);

void BM_FrameConsoleTabFull(benchmark::State& state) {
  Frames h;
  h.app().top.selected_tab = MainTab::Console;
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
