// The logbook at 100,000 contacts: a frame in which nothing changed, page flips, sort changes and
// searches (count and first page), a full reload after another program's change, both exports and
// a save. Bars: unchanged frame no work, changed search and changed sort < 20 ms, page flip < 2 ms
// (medians), each export < 1 s, extra memory < 64 MB. Every figure of the table comes with
// `plain_ms`, the median of the plain count and list statements doing the same job on their own
// connection in the same run, and `speedup`, their ratio (from the CPU time).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "logbook/log_schema.h"
#include "logbook/log_store.h"
#include "support/temp_dir.h"

namespace {

using rigpanel::logbook::log_row_select;
using rigpanel::logbook::log_search_clause;
using rigpanel::logbook::LOG_PAGE_SIZE;
using rigpanel::logbook::LogStore;
using rigpanel::logbook::NewQso;

constexpr int CONTACTS = 100000;
constexpr int REPETITIONS = 10;

// Large blocks come straight from mmap and are counted apart.
std::size_t heap_in_use() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// One log of CONTACTS rows in a temporary folder, shared by every benchmark of the run.
class BigLog {
 public:
  BigLog() {
    store_ = LogStore::open(dir_ / "log.db");
    if (!store_) std::abort();
    fill();
    // What reading the log into memory and using it (a search, a sort) adds to the heap.
    const std::size_t before = heap_in_use();
    store_->view("", "ID", false, 0);
    store_->view("contest", "CALL", true, 0);
    extra_bytes_ = heap_in_use() - before;
    plain_.emplace((dir_ / "log.db").string(), SQLite::OPEN_READONLY);
  }
  ~BigLog() {
    plain_.reset();
    store_.reset();
  }
  LogStore& store() { return *store_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::size_t extra_bytes() const { return extra_bytes_; }

  // The plain statements: the count (when asked) and one page, as a frame without memory runs them.
  void plain_frame(const std::string& search, const char* column, bool ascending, std::uint64_t offset,
                   bool count) {
    const std::string pattern = "%" + search + "%";
    if (count) {
      SQLite::Statement query(*plain_, "SELECT COUNT(*) FROM log" + (search.empty() ? std::string() : log_search_clause()));
      if (!search.empty()) query.bind(1, pattern);
      query.executeStep();
      benchmark::DoNotOptimize(query.getColumn(0).getInt64());
    }
    std::string sql = log_row_select();
    if (!search.empty()) sql += log_search_clause();
    sql += std::string(" ORDER BY ") + column + (ascending ? " ASC" : " DESC");
    sql += search.empty() ? " LIMIT ?1 OFFSET ?2" : " LIMIT ?2 OFFSET ?3";
    SQLite::Statement query(*plain_, sql);
    int index = 1;
    if (!search.empty()) query.bind(index++, pattern);
    query.bind(index++, static_cast<std::int64_t>(LOG_PAGE_SIZE));
    query.bind(index, static_cast<std::int64_t>(offset));
    while (query.executeStep()) benchmark::DoNotOptimize(query.getColumn(1).getText());
  }

 private:
  void fill() {
    static constexpr const char* MODES[] = {"SSB", "CW-U", "FM", "DATA-U", "AM"};
    static constexpr const char* FREQS[] = {"14074000", "7030000", "3573000", "21074000", "50313000"};
    static constexpr const char* BANDS[] = {"20m", "40m", "80m", "15m", "6m"};
    SQLite::Database db((dir_ / "log.db").string(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db,
        "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, "
        "name, tx_pwr, country) VALUES (?1, ?2, ?3, ?4, '59', '59', ?5, ?6, ?7, ?8, '', ?9)");
    for (int i = 0; i < CONTACTS; ++i) {
      const int kind = i % 5;
      insert.bind(1, fmt::format("K{}X{}", i % 10, i));
      insert.bind(2, MODES[kind]);
      insert.bind(3, std::to_string(20200101 + (i / 100) % 28 + 100 * ((i / 2800) % 12)));
      insert.bind(4, std::to_string(100000 + (i * 37) % 135959));
      insert.bind(5, BANDS[kind]);
      insert.bind(6, FREQS[kind]);
      insert.bind(7, i % 7 == 0 ? "contest; nice signal, 73" : "");
      insert.bind(8, i % 3 == 0 ? fmt::format("Operator {}", i % 1000) : std::string());
      insert.bind(9, "United States of America");
      insert.exec();
      insert.reset();
    }
    transaction.commit();
  }

  rigpanel::test::TempDir dir_{"rigpanel-bench"};
  std::optional<LogStore> store_;
  std::optional<SQLite::Database> plain_;
  std::size_t extra_bytes_ = 0;
};

// The figures with a bar are medians of REPETITIONS repetitions.
void table_figure(benchmark::internal::Benchmark* b) {
  b->Repetitions(REPETITIONS)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}

BigLog& big_log() {
  static BigLog log;
  return log;
}

// The median of REPETITIONS runs of the plain statements for one benchmark, measured once per run
// and shown beside every repetition of it.
void report_plain(benchmark::State& state, const std::string& key, const std::function<void(int)>& plain) {
  static std::map<std::string, double> measured;
  auto [at, fresh] = measured.try_emplace(key, 0.0);
  if (fresh) {
    std::vector<double> ms;
    for (int i = 0; i < REPETITIONS; ++i) {
      const auto start = std::chrono::steady_clock::now();
      plain(i);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + REPETITIONS / 2, ms.end());
    at->second = ms[REPETITIONS / 2];
  }
  state.counters["plain_ms"] = at->second;
  // plain seconds x iterations / this benchmark's seconds: how many times faster memory is.
  state.counters["speedup"] = benchmark::Counter(at->second / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}

// A LOG-tab frame in which nothing changed: only the data-version check reaches the store, and no
// search, count or page is read (`reads` counts them). The plain statements run count and page on
// every frame.
void BM_UnchangedFrame(benchmark::State& state) {
  LogStore& store = big_log().store();
  std::uint64_t seen = store.data_version();
  store.view("", "ID", false, 0);
  std::int64_t reads = 0;
  for (auto _ : state) {
    const std::uint64_t version = store.data_version();
    if (version != seen) {
      seen = version;
      benchmark::DoNotOptimize(store.view("", "ID", false, 0));
      ++reads;
    }
  }
  state.counters["reads"] = static_cast<double>(reads);
  report_plain(state, "unchanged", [](int) { big_log().plain_frame("", "id", false, 0, true); });
}
BENCHMARK(BM_UnchangedFrame)->Apply(table_figure)->Unit(benchmark::kMicrosecond);

// Flipping pages of an unchanged search and sort: the start, middle and end of the log.
void BM_PageFlip(benchmark::State& state, const char* sort, const char* column, bool ascending) {
  LogStore& store = big_log().store();
  const std::uint64_t pages = CONTACTS / LOG_PAGE_SIZE;
  const std::uint64_t at[] = {1, pages / 2, pages - 1};
  std::size_t n = 0;
  store.view("", sort, ascending, 0);
  for (auto _ : state) {
    auto view = store.view("", sort, ascending, at[n++ % 3]);
    benchmark::DoNotOptimize(view);
  }
  report_plain(state, std::string("flip ") + sort, [&](int i) { big_log().plain_frame("", column, ascending, at[i % 3] * LOG_PAGE_SIZE, false); });
}
BENCHMARK_CAPTURE(BM_PageFlip, id_desc, "ID", "id", false)->Apply(table_figure);
BENCHMARK_CAPTURE(BM_PageFlip, date_asc, "DATE", "qso_date", true)->Apply(table_figure);
BENCHMARK_CAPTURE(BM_PageFlip, call_desc, "CALL", "call", false)->Apply(table_figure);

// A header click on another column, alternating between two, so that every iteration sorts anew.
void BM_SortChange(benchmark::State& state, const char* first, const char* second, const char* first_column,
                   const char* second_column) {
  LogStore& store = big_log().store();
  std::size_t n = 0;
  for (auto _ : state) {
    auto view = store.view("", n++ % 2 ? first : second, true, 0);
    benchmark::DoNotOptimize(view);
  }
  report_plain(state, std::string("sort ") + first + second, [&](int i) { big_log().plain_frame("", i % 2 ? first_column : second_column, true, 0, false); });
}
BENCHMARK_CAPTURE(BM_SortChange, date_call, "DATE", "CALL", "qso_date", "call")->Apply(table_figure);
BENCHMARK_CAPTURE(BM_SortChange, name_comment, "NAME", "COMMENT", "name", "comment")->Apply(table_figure);

// A click on the sort column: the direction flips.
void BM_SortFlip(benchmark::State& state, const char* sort, const char* column) {
  LogStore& store = big_log().store();
  bool ascending = false;
  for (auto _ : state) {
    ascending = !ascending;
    auto view = store.view("", sort, ascending, 0);
    benchmark::DoNotOptimize(view);
  }
  report_plain(state, std::string("direction ") + sort, [&](int i) { big_log().plain_frame("", column, i % 2 == 0, 0, false); });
}
BENCHMARK_CAPTURE(BM_SortFlip, id, "ID", "id")->Apply(table_figure);
BENCHMARK_CAPTURE(BM_SortFlip, call, "CALL", "call")->Apply(table_figure);

// A changed search text: the count and the first page. The two texts alternate so that every
// iteration is a change.
void BM_Search(benchmark::State& state, const char* first, const char* second, const char* sort,
               const char* column) {
  LogStore& store = big_log().store();
  std::size_t n = 0;
  std::uint64_t total = 0;
  for (auto _ : state) {
    auto view = store.view(n++ % 2 ? first : second, sort, false, 0);
    total = view.total;
    benchmark::DoNotOptimize(view);
  }
  state.counters["matches"] = static_cast<double>(total);
  report_plain(state, std::string("search ") + first + sort, [&](int i) { big_log().plain_frame(i % 2 ? first : second, column, false, 0, true); });
}
BENCHMARK_CAPTURE(BM_Search, few_matches, "K3X1234", "K3X1235", "ID", "id")->Apply(table_figure);
BENCHMARK_CAPTURE(BM_Search, many_matches, "contest", "CONTEST", "ID", "id")->Apply(table_figure);
BENCHMARK_CAPTURE(BM_Search, many_by_date, "contest", "CONTEST", "DATE", "qso_date")->Apply(table_figure);
BENCHMARK_CAPTURE(BM_Search, wildcard, "K3X12_4", "K3X12_5", "ID", "id")->Apply(table_figure);
BENCHMARK_CAPTURE(BM_Search, one_letter, "x", "X", "ID", "id")->Apply(table_figure);

// Another program changed the file: the next view reads the whole log again.
void BM_ReloadAfterOtherProgram(benchmark::State& state) {
  LogStore& store = big_log().store();
  SQLite::Database other((big_log().dir() / "log.db").string(), SQLite::OPEN_READWRITE);
  for (auto _ : state) {
    state.PauseTiming();
    other.exec("UPDATE log SET rst_sent = CASE rst_sent WHEN '59' THEN '58' ELSE '59' END WHERE id = 1");
    state.ResumeTiming();
    store.data_version();
    auto view = store.view("", "ID", false, 0);
    benchmark::DoNotOptimize(view);
  }
  report_plain(state, "reload", [](int) { big_log().plain_frame("", "id", false, 0, true); });
}
BENCHMARK(BM_ReloadAfterOtherProgram)->Apply(table_figure);

// The heap that the rows in memory and their caches add, measured once when the log is first read.
void BM_ExtraMemory(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(big_log().extra_bytes());
  state.counters["extra_MB"] = static_cast<double>(big_log().extra_bytes()) / (1024.0 * 1024.0);
  state.counters["contacts"] = CONTACTS;
}
BENCHMARK(BM_ExtraMemory)->Iterations(1);

void BM_ExportAdif(benchmark::State& state) {
  LogStore& store = big_log().store();
  const std::filesystem::path file = big_log().dir() / "log_export.adi";
  for (auto _ : state) {
    if (!store.export_adif(std::time(nullptr), file)) state.SkipWithError("export failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_ExportAdif)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) {
  LogStore& store = big_log().store();
  const std::filesystem::path file = big_log().dir() / "log_export.csv";
  for (auto _ : state) {
    if (!store.export_csv(file)) state.SkipWithError("export failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

// One SAVE (a transaction of its own, synced to disk) and the table's next read, from memory.
void BM_SaveThenView(benchmark::State& state) {
  LogStore& store = big_log().store();
  NewQso qso;
  qso.call = "N0CALL";
  qso.mode = "SSB";
  qso.qso_date = "20240115";
  qso.time_on = "143210";
  qso.freq = "14074000";
  qso.band = "20m";
  for (auto _ : state) {
    if (!store.insert_qso(qso)) state.SkipWithError("insert failed");
    auto view = store.view("", "ID", false, 0);
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK(BM_SaveThenView)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
