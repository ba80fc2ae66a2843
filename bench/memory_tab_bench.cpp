// The MEMORY tab with a large memory file: a frame in which nothing changed, a frame after the
// search changed, a re-sort, and reading the file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "support/ui/harness.h"
#include "ui/tabs/memory/tab.h"

namespace {

using namespace rigpanel::ui::tabs::memory;
namespace fs = std::filesystem;

constexpr int ROWS = 50000;

std::string big_file() {
  std::string out = "[";
  for (int i = 0; i < ROWS; ++i) {
    out += fmt::format(R"({}{{"freq":{},"mode":"{}","name":"Station {} on the band","note":"x{}"}})", i ? "," : "",
                       1800000 + (i * 7919) % 50000000, i % 2 ? "usb" : "lsb", i, i % 97);
  }
  return out + "]";
}

MemoryTab big_tab() {
  MemoryTab tab;
  tab.rows = parse_memory_text(big_file());
  return tab;
}

void BM_UnchangedFrame(benchmark::State& state) {
  rigpanel::ui::test::UiHarness h;
  auto channel = rigpanel::ui::test::make_command_channel();
  MemoryTab tab = big_tab();
  for (auto _ : state) h.frame([&] { draw_memory_tab(tab, false, channel.tx, h.fonts()); });
  state.counters["rows"] = ROWS;
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMillisecond);

void BM_SearchChanged(benchmark::State& state) {
  MemoryTab tab = big_tab();
  bool flip = false;
  for (auto _ : state) {
    tab.search = (flip = !flip) ? "station 1" : "station 2";
    benchmark::DoNotOptimize(memory_view(tab).size());
  }
}
BENCHMARK(BM_SearchChanged)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State& state) {
  MemoryTab tab = big_tab();
  tab.sort_column = "name";
  for (auto _ : state) {
    tab.ascending = !tab.ascending;
    benchmark::DoNotOptimize(memory_view(tab).size());
  }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state) {
  const fs::path path = fs::temp_directory_path() / fmt::format("memory_bench_{}.json", ::getpid());
  const std::string text = big_file();
  std::ofstream(path, std::ios::binary) << text;
  for (auto _ : state) benchmark::DoNotOptimize(read_memory_file(path).size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  fs::remove(path);
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
