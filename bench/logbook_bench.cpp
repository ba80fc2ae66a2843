// The logbook at 100,000 contacts: page flips, sort changes, searches (count and first page), both
// exports and a save. Bars: page flip < 20 ms, search < 100 ms, each export < 1 s.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "logbook/log_store.h"

namespace {

using rigpanel::logbook::LOG_PAGE_SIZE;
using rigpanel::logbook::LogStore;
using rigpanel::logbook::NewQso;

constexpr int CONTACTS = 100000;

// One log of CONTACTS rows in a temporary folder, shared by every benchmark of the run.
class BigLog {
 public:
  BigLog() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rigpanel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    store_ = LogStore::open(dir_ / "log.db");
    if (!store_) std::abort();
    fill();
  }
  ~BigLog() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  LogStore& store() { return *store_; }
  const std::filesystem::path& dir() const { return dir_; }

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

  std::filesystem::path dir_;
  std::optional<LogStore> store_;
};

BigLog& big_log() {
  static BigLog log;
  return log;
}

// Flipping pages of an unchanged search and sort: the start, middle and end of the log.
void BM_PageFlip(benchmark::State& state, const char* sort, bool ascending) {
  LogStore& store = big_log().store();
  const std::uint64_t pages = CONTACTS / LOG_PAGE_SIZE;
  const std::uint64_t at[] = {1, pages / 2, pages - 1};
  std::size_t n = 0;
  store.view("", sort, ascending, 0);
  for (auto _ : state) {
    auto view = store.view("", sort, ascending, at[n++ % 3]);
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK_CAPTURE(BM_PageFlip, id_desc, "ID", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageFlip, date_asc, "DATE", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageFlip, call_desc, "CALL", false)->Unit(benchmark::kMillisecond);

// A header click: a new sort (here the direction flips every time) scans and sorts again.
void BM_SortChange(benchmark::State& state, const char* sort) {
  LogStore& store = big_log().store();
  bool ascending = false;
  for (auto _ : state) {
    ascending = !ascending;
    auto view = store.view("", sort, ascending, 0);
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK_CAPTURE(BM_SortChange, id, "ID")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortChange, date, "DATE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortChange, call, "CALL")->Unit(benchmark::kMillisecond);

// A changed search text: the count and the first page, from one scan. The two texts alternate
// so that every iteration is a change.
void BM_Search(benchmark::State& state, const char* first, const char* second, const char* sort) {
  LogStore& store = big_log().store();
  std::size_t n = 0;
  for (auto _ : state) {
    auto view = store.view(n++ % 2 ? first : second, sort, false, 0);
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK_CAPTURE(BM_Search, few_matches, "K3X1234", "K3X1235", "ID")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, many_matches, "contest", "CONTEST", "ID")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, many_by_date, "contest", "CONTEST", "DATE")->Unit(benchmark::kMillisecond);

// The same search through the separate count and page calls.
void BM_SearchCountThenPage(benchmark::State& state) {
  LogStore& store = big_log().store();
  std::size_t n = 0;
  for (auto _ : state) {
    const char* text = n++ % 2 ? "contest" : "CONTEST";
    const std::uint64_t total = store.count_qsos(text);
    auto rows = store.load_page(text, "DATE", false, 0);
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_SearchCountThenPage)->Unit(benchmark::kMillisecond);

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

// One SAVE (a transaction of its own, synced to disk) and the table's next read, which scans again.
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
