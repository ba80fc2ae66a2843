// One GUI frame's waterfall work on llvmpipe (EGL surfaceless): upload the frame's new rows and
// recolour the whole 852 x 1000 texture once. glFinish makes the GPU work part of the time.
#include <benchmark/benchmark.h>

#include <GL/glcorearb.h>

#include <cstdint>
#include <vector>

#include "graphics/renderer.h"
#include "support/graphics/egl_context.h"

namespace {

using rigpanel::graphics::WATERFALL_HEIGHT;
using rigpanel::graphics::WATERFALL_RING_BYTES;
using rigpanel::graphics::WATERFALL_WIDTH;
using rigpanel::graphics::WaterfallComputePipeline;

void BM_ComputeNewRows(benchmark::State& state) {
  static rigpanel::graphics::test::EglContext context;
  if (!context.error().empty()) {
    state.SkipWithError(context.error().c_str());
    return;
  }
  auto pipeline = WaterfallComputePipeline::create(
      {"#000000", "#0000CC", "#00FFFF", "#00FF00", "#FFFF00", "#FF0000"}, 70.0f, 200.0f);
  if (!pipeline) {
    state.SkipWithError("no pipeline");
    return;
  }
  std::vector<std::uint8_t> ring(WATERFALL_RING_BYTES, 255);
  pipeline->compute(0, 0, ring);
  const auto rows = static_cast<std::size_t>(state.range(0));
  std::uint32_t head = 0;
  std::uint8_t level = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < rows; ++i) {
      head = (head + WATERFALL_HEIGHT - 1) % WATERFALL_HEIGHT;
      std::fill_n(ring.begin() + std::ptrdiff_t{head} * WATERFALL_WIDTH, WATERFALL_WIDTH, level++);
    }
    pipeline->compute_new_rows(ring, head, rows);
    glFinish();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
}
BENCHMARK(BM_ComputeNewRows)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
