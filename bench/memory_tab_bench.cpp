// The MEMORY tab with a large memory file: a frame in which nothing changed, a frame after the
// search changed (bar: < 20 ms at 50,000 rows, median of 10 repetitions, with `plain_ms`, the plain
// filter of every row by memory_row_matches in the same run, and `speedup`, their ratio from the
// CPU time), the first search after a file load, a re-sort, and reading the file.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/temp_dir.h"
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

// Every row through the filter rule, texts made anew: what a search cost before the texts were kept.
double plain_filter_ms(const MemoryTab& tab, const char* search) {
  std::vector<double> ms;
  for (int i = 0; i < 10; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t n = 0;
    for (const Json& row : tab.rows) n += memory_row_matches(row, search) ? 1 : 0;
    benchmark::DoNotOptimize(n);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(ms.begin(), ms.begin() + 5, ms.end());
  return ms[5];
}

void BM_SearchChanged(benchmark::State& state) {
  MemoryTab tab = big_tab();
  memory_view(tab);
  bool flip = false;
  for (auto _ : state) {
    tab.search = (flip = !flip) ? "station 1" : "station 2";
    benchmark::DoNotOptimize(memory_view(tab).size());
  }
  static const double plain = plain_filter_ms(tab, "station 1");
  state.counters["plain_ms"] = plain;
  state.counters["speedup"] = benchmark::Counter(plain / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SearchChanged)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// A search right after the rows changed: the searched texts are built first, once per file.
void BM_FirstSearchAfterLoad(benchmark::State& state) {
  MemoryTab tab = big_tab();
  bool flip = false;
  for (auto _ : state) {
    ++tab.rows_version;
    tab.search = (flip = !flip) ? "station 1" : "station 2";
    benchmark::DoNotOptimize(memory_view(tab).size());
  }
}
BENCHMARK(BM_FirstSearchAfterLoad)->Unit(benchmark::kMillisecond);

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
  const rigpanel::test::TempDir dir("memory_bench");
  const fs::path path = dir / "memory.json";
  const std::string text = big_file();
  std::ofstream(path, std::ios::binary) << text;
  for (auto _ : state) benchmark::DoNotOptimize(read_memory_file(path).size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
