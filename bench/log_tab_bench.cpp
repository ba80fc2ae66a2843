// The LOG tab's frame cost with 100,000 contacts in a real "log.db": an unchanged frame (no count
// and no page read), a page flip, a search edit and a sort change, and for comparison the store
// call that a frame without the tab's cache would make. queries_per_frame counts the views the tab
// asks of the store.
#include <benchmark/benchmark.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include <filesystem>

#include "logbook/log_store.h"
#include "support/temp_dir.h"
#include "support/ui/harness.h"
#include "ui/tabs/log/tab.h"

namespace {

namespace fs = std::filesystem;
using rigpanel::ui::tabs::log::LogTab;
using rigpanel::ui::test::UiHarness;

constexpr int CONTACTS = 100000;

// One logbook for the whole program, filled in a single transaction.
struct Logbook {
  rigpanel::test::TempDir dir{"log_tab_bench"};
  Logbook() {
    { auto created = rigpanel::logbook::LogStore::open(dir / "log.db"); }
    SQLite::Database db((dir / "log.db").string(), SQLite::OPEN_READWRITE);
    SQLite::Transaction tx(db);
    SQLite::Statement insert(db,
                             "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, "
                             "comment, name, tx_pwr, country) VALUES (?1, 'SSB', ?2, ?3, '59', '59', '20m', "
                             "'14074000', ?4, 'Op', '', 'Spain')");
    for (int i = 0; i < CONTACTS; ++i) {
      insert.bind(1, fmt::format("EA{}X", i));
      insert.bind(2, fmt::format("2024{:02}{:02}", 1 + i % 12, 1 + i % 28));
      insert.bind(3, fmt::format("{:02}{:02}{:02}", i % 24, i % 60, i % 60));
      insert.bind(4, fmt::format("contact number {}", i));
      insert.exec();
      insert.reset();
    }
    tx.commit();
  }
};

Logbook& logbook() {
  static Logbook* shared = new Logbook();
  return *shared;
}

struct TabBench {
  LogTab tab = LogTab::open(logbook().dir.path(), logbook().dir / "missing-cty.db");
  UiHarness h;
  rigpanel::ui::test::Body body = [this] { tab.render(h.fonts(), 14074000, "USB"); };
  TabBench() { h.frames(2, body); }
};

// Frames in which `change` edits the table's inputs, alternating between two values.
template <typename Change>
void run_frames(benchmark::State& state, Change change, const char* sort_column = "ID") {
  TabBench b;
  b.tab.table.sort_column = sort_column;
  b.h.frame(b.body);
  const std::uint64_t before = b.tab.table.queries;
  bool odd = false;
  for (auto _ : state) {
    change(b.tab.table, odd);
    odd = !odd;
    b.h.frame(b.body);
  }
  state.counters["queries_per_frame"] = double(b.tab.table.queries - before) / double(state.iterations());
}

using rigpanel::ui::tabs::log::LogTableState;

void BM_UnchangedFrame(benchmark::State& state) {
  run_frames(state, [](LogTableState&, bool) {});
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// Flips between two neighbouring pages range(0) pages into the list, sorted by id (the start) or
// by call (a column without an index: every page is a sort of the whole log).
void BM_PageFlip(benchmark::State& state) {
  const auto first = static_cast<std::uint64_t>(state.range(0));
  run_frames(
      state, [first](LogTableState& t, bool odd) { t.page = first + (odd ? 1 : 0); },
      state.range(1) == 0 ? "ID" : "CALL");
}
BENCHMARK(BM_PageFlip)->Args({0, 0})->Args({2500, 0})->Args({4998, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

// A search edit: the view of the new text.
void BM_SearchEdit(benchmark::State& state) {
  run_frames(state, [](LogTableState& t, bool odd) { t.search = odd ? "EA1234" : "EA1235"; });
}
BENCHMARK(BM_SearchEdit)->Unit(benchmark::kMillisecond);

// A header click on another column: the view in the new order.
void BM_SortChange(benchmark::State& state) {
  run_frames(state, [](LogTableState& t, bool odd) { t.sort_column = odd ? "CALL" : "DATE"; });
}
BENCHMARK(BM_SortChange)->Unit(benchmark::kMillisecond);

// What asking the store on every frame would cost instead (it keeps its own order of ids, so this
// is the row reading, not a scan): the view of the first page, unfiltered.
void BM_StoreCallsEveryFrame(benchmark::State& state) {
  auto store = rigpanel::logbook::LogStore::open(logbook().dir / "log.db");
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->view("", "ID", false, 0));
  }
}
BENCHMARK(BM_StoreCallsEveryFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
