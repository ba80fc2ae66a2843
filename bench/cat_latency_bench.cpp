// Time from try_send of a command on the CAT command channel to the arrival of its last byte at the
// pseudo-terminal's master: the real CAT thread, termios port and clock, with the template's pass
// sleep (cat1_poll_ms 15) and a fake radio answering the polls. Commands are sent at varying phases
// of the thread's pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "support/cat/cat_thread_run.h"
#include "support/cat/fake_radio.h"
#include "support/cat/pty_radio.h"

namespace {

using rigpanel::cat::CatCommand;
using rigpanel::cat::RadioState;
using rigpanel::cat::test::CatThreadRun;
using rigpanel::cat::test::FakeRadio;
using rigpanel::cat::test::PtyRadio;
using std::chrono::milliseconds;

constexpr std::uint64_t TEMPLATE_POLL_MS = 15;

void BM_CommandToWire(benchmark::State& state) {
  FakeRadio radio;
  radio.set_answer_ps(false);  // no power-on wait in the middle of the measurement
  PtyRadio pty(radio);
  CatThreadRun run(pty.slave_path(), TEMPLATE_POLL_MS, 0, {});
  run.set_stopper([&] { pty.hangup(); });
  if (!run.wait_for_state([](const RadioState&) { return true; }, milliseconds(5000))) {
    state.SkipWithError("the CAT thread did not start");
    return;
  }

  std::vector<double> latencies_ms;
  std::uint32_t hz = 7000000;
  std::size_t seen = 0;
  for (auto _ : state) {
    const std::string text = fmt::format("FA{:09};", ++hz);
    const auto sent = FakeRadio::Clock::now();
    (void)run.commands().try_send(CatCommand::SetVfoAFreq{hz});
    if (!radio.wait_for_command(text, milliseconds(5000))) {
      state.SkipWithError("the command never reached the radio");
      break;
    }
    const auto commands = radio.commands();
    const auto it = std::find_if(commands.begin() + static_cast<std::ptrdiff_t>(seen), commands.end(),
                                 [&](const FakeRadio::Received& c) { return c.text == text; });
    seen = static_cast<std::size_t>(it - commands.begin());
    const std::chrono::duration<double> latency = it->at - sent;
    state.SetIterationTime(latency.count());
    latencies_ms.push_back(latency.count() * 1000.0);
    // Past the 40 ms pause after the command, then a different phase of the pass for the next one.
    std::this_thread::sleep_for(milliseconds(45 + static_cast<int>(latencies_ms.size() * 7 % 36)));
  }
  pty.hangup();
  run.wait_finished(milliseconds(5000));

  if (latencies_ms.empty()) return;
  std::sort(latencies_ms.begin(), latencies_ms.end());
  const auto at = [&](double q) { return latencies_ms[static_cast<std::size_t>(q * (latencies_ms.size() - 1))]; };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p95_ms"] = at(0.95);
  state.counters["max_ms"] = latencies_ms.back();
}
BENCHMARK(BM_CommandToWire)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
