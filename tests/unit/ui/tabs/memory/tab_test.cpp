// The MEMORY tab: its table rules, and the tab drawn in the headless harness on real memory
// files, with the recall drained from the real command channel.
#include "ui/tabs/memory/tab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "support/temp_dir.h"
#include "support/ui/headless_app.h"
#include "support/ui/harness.h"
#include "ui/shell/app.h"
#include "ui/tabs/memory/style.h"

namespace rigpanel::ui::tabs::memory {
namespace {

namespace fs = std::filesystem;
using cat::CatCommand;
using rigpanel::test::TempDir;
using test::UiHarness;

// n rows with frequencies 1000, 2000, ... and names R0, R1, ...
std::string numbered_rows(int n) {
  // Commas go only between elements because i is 0 for the first, and doubled braces are literal
  // braces in fmt. n = 2 gives
  // [{"freq":1000,"mode":"usb","name":"R0"},{"freq":2000,"mode":"usb","name":"R1"}].
  std::string out = "[";
  for (int i = 0; i < n; ++i) {
    out += fmt::format(R"({}{{"freq":{},"mode":"usb","name":"R{}"}})", i ? "," : "", (i + 1) * 1000, i);
  }
  return out + "]";
}

std::vector<std::string> names_in_view(MemoryTab& tab) {
  std::vector<std::string> names;
  // memory_view yields indices into tab.rows in display order. Each index is turned into the text
  // of that row's "name" field.
  for (std::size_t p : memory_view(tab)) names.emplace_back(memory_row_text(tab.rows[p], "name"));
  return names;
}

// memory_row_matches serves as the oracle. For each search, the view must list exactly the rows it
// accepts, in file order.
TEST(MemoryView, SearchKeepsTheRowsThatTheFilterRuleMatches) {
  MemoryTab tab;
  // An empty sort column keeps file order, so the oracle's index list can be compared directly.
  tab.sort_column = "";
  tab.rows = parse_memory_text(R"([{"freq":14074000,"mode":"usb","name":"FT8"},{"name":"\u00c9VA","x":[1,2]},
      "usb",{"note":"a\u0000b","f":7.074,"n":null},{"name":"SSB-usb"},{"t":true,"o":{"k":"usb"}},[],{"n":-5}])");
  for (const std::string search : {"usb", "USB", "\xC3\xA9va", "14074", "7.07", "[1,2]", "null", "a", "b", "true",
                                   "\"k\"", "-5", "zzz", "sb-u", "ft8", "\"usb\"}"}) {
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < tab.rows.size(); ++i) {
      if (memory_row_matches(tab.rows[i], search)) expected.push_back(i);
    }
    tab.search = search;
    EXPECT_EQ(memory_view(tab), expected) << search;
  }
}

TEST(MemoryView, FiltersInFileOrderAndSortsStably) {
  MemoryTab tab;
  tab.rows = parse_memory_text(R"([{"freq":7000,"mode":"lsb","name":"a"},{"freq":3000,"mode":"USB","name":"b"},
      {"freq":7000,"mode":"usb","name":"c"},"x",{"mode":"cw","name":"d"}])");
  // Ascending by freq gives b at 3000, then a and c tied at 7000 in file order. The two rows
  // without a freq, the bare string and d, follow in file order.
  EXPECT_EQ(names_in_view(tab), (std::vector<std::string>{"b", "a", "c", "", "d"}));  // by freq, rows without one last
  tab.ascending = false;
  // Descending reverses only the rows that have a freq. a and c stay in file order, then b, and
  // the rows without a freq stay last.
  EXPECT_EQ(names_in_view(tab), (std::vector<std::string>{"a", "c", "b", "", "d"}));  // ties keep file order
  tab.sort_column = "";
  EXPECT_EQ(names_in_view(tab), (std::vector<std::string>{"a", "b", "c", "", "d"}));
  tab.search = "usb";
  // The search ignores case: b's "USB" matches, while a's "lsb" and the bare string do not.
  EXPECT_EQ(names_in_view(tab), (std::vector<std::string>{"b", "c"}));
  tab.sort_column = "mode";
  tab.ascending = true;
  tab.search = "";
  // By mode, cw comes first, then lsb. b's "USB" and c's "usb" compare equal and keep file order,
  // and the string row has no mode and goes last.
  EXPECT_EQ(names_in_view(tab), (std::vector<std::string>{"d", "a", "b", "c", ""}));  // "USB" ties "usb"

  // The cache notices a new vector and, through the version, a change in place.
  tab.rows = parse_memory_text(R"([{"name":"z"}])");
  EXPECT_EQ(names_in_view(tab), std::vector<std::string>{"z"});
  tab.rows[0]["name"] = "y";
  tab.rows.push_back(Json::parse(R"({"name":"w"})"));
  tab.rows.pop_back();
  // After the edit and the push/pop, the vector holds one row again. The increment is what signals
  // this in-place change.
  ++tab.rows_version;
  tab.search = "y";
  EXPECT_EQ(names_in_view(tab), std::vector<std::string>{"y"});
}

TEST(MemoryTable, PagesLabelsAndFrequencyText) {
  const std::pair<std::size_t, std::size_t> pages[] = {{0, 0}, {1, 0}, {25, 0}, {26, 1}, {50, 1}, {51, 2}};
  // Pages hold twenty-five rows: 25 rows end on page 0, 26 need page 1 and 51 need page 2. Zero
  // rows still report page 0.
  for (auto [n, last] : pages) EXPECT_EQ(memory_last_page(n), last) << n;

  // Every ".json" is removed, not only the last one, so "x.jsonx.json" gives "XX". Underscores
  // become spaces and letters are upper-cased, ü included, while "##" stays as it is.
  const std::pair<const char*, const char*> labels[] = {
      {"my_list.json", "MY LIST"}, {"a.json.json", "A"}, {".json", ""}, {"x.jsonx.json", "XX"},
      {"contest_2024.json", "CONTEST 2024"}, {"grün.json", "GRÜN"}, {"a##b.json", "A##B"},
  };
  for (auto [name, label] : labels) EXPECT_EQ(memory_file_label(name), label) << name;

  const std::pair<std::uint64_t, const char*> freqs[] = {
      {14074000, "14.074.000"}, {1000, "1.000"}, {999, "999"}, {0, "0"},
      {std::numeric_limits<std::uint64_t>::max(), "18.446.744.073.709.551.615"},
  };
  // Dots group every three digits from the right, across the full 64-bit range.
  for (auto [hz, text] : freqs) EXPECT_EQ(memory_freq_text(hz), text) << hz;
}

TEST(MemoryRecall, FrequencyToTheActiveVfoThenTheModeInUpperCase) {
  using V = std::vector<CatCommand>;
  const std::uint64_t u32_max = std::numeric_limits<std::uint32_t>::max();
  // The flag picks VFO B over A, and the mode is upper-cased. A zero frequency or an empty mode is
  // left out, and a frequency above the 32-bit range cancels the whole recall, mode included.
  EXPECT_EQ(memory_recall_commands(7000000, "usb", false),
            (V{CatCommand::SetVfoAFreq{7000000}, CatCommand::SetMainMode{"USB"}}));
  EXPECT_EQ(memory_recall_commands(7000000, "cw-u", true),
            (V{CatCommand::SetVfoBFreq{7000000}, CatCommand::SetMainMode{"CW-U"}}));
  EXPECT_EQ(memory_recall_commands(7000000, "", false), (V{CatCommand::SetVfoAFreq{7000000}}));
  EXPECT_EQ(memory_recall_commands(0, "lsb", false), (V{CatCommand::SetMainMode{"LSB"}}));
  EXPECT_EQ(memory_recall_commands(0, "", true), V{});
  EXPECT_EQ(memory_recall_commands(u32_max, "", false), (V{CatCommand::SetVfoAFreq{4294967295u}}));  // not clamped
  EXPECT_EQ(memory_recall_commands(u32_max + 1, "usb", false), V{});  // would tune to a wrapped frequency
}

// ---- The tab in the harness -----------------------------------------------------------------------

class MemoryTabTest : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& text) {
    fs::create_directories(dir.path() / "memory");
    // Binary mode writes the text byte for byte, so fixtures such as trailing text reach the
    // parser unchanged.
    std::ofstream(dir.path() / "memory" / name, std::ios::binary) << text;
  }
  void open() {
    // Reads the folder afresh and draws two frames before the tests look up items.
    tab = make_memory_tab(dir.path());
    h.frames(2, body);
  }
  void click(std::string_view name) { h.click(h.item(name).centre(), body); }
  bool has(std::string_view name) const { return h.items().find(name).has_value(); }
  // Empties the receiver and returns what was sent since the last drain, so each click is checked
  // on its own.
  std::vector<CatCommand> drained() { return test::drain(channel.rx); }

  TempDir dir;
  MemoryTab tab;
  UiHarness h;
  test::CommandChannel channel = test::make_command_channel();
  bool vfo_b = false;
  // The body reads tab, vfo_b and the channel through this on every frame, so changes a test makes
  // between frames are drawn.
  test::Body body = [this] { draw_memory_tab(tab, vfo_b, channel.tx, h.fonts()); };
};

TEST_F(MemoryTabTest, ShowsTheRowAndRecallsIntoTheActiveVfo) {
  write("bands.json", R"([{"freq":7000000,"mode":"usb","name":"FT8 40m"}])");
  open();
  // The frequency is drawn with thousands dots and the mode upper-cased. The file label comes from
  // the file's name, and the pager reads page / last.
  EXPECT_TRUE(h.shows("7.000.000"));
  EXPECT_TRUE(h.shows("USB"));
  EXPECT_TRUE(h.shows("FT8 40m"));
  EXPECT_TRUE(h.shows("BANDS"));
  EXPECT_TRUE(h.shows("1 / 1"));

  click("memory_row_0");
  EXPECT_EQ(drained(), (std::vector<CatCommand>{CatCommand::SetVfoAFreq{7000000}, CatCommand::SetMainMode{"USB"}}));
  // Setting the flag between clicks moves the same recall to VFO B.
  vfo_b = true;
  click("memory_row_0");
  EXPECT_EQ(drained(), (std::vector<CatCommand>{CatCommand::SetVfoBFreq{7000000}, CatCommand::SetMainMode{"USB"}}));
}

TEST_F(MemoryTabTest, RowsWithoutUsableValuesRecallWhatIsThere) {
  write("a.json", R"([{"freq":"7000000","mode":"usb","name":"text"},{"freq":7000000.0,"name":"float"},
      {"freq":7100000,"name":"no mode"},{"freq":4294967296,"mode":"usb","name":"too high"}])");
  open();
  // The default freq sort would reorder these rows. File order keeps memory_row_i on the i-th
  // element.
  tab.sort_column = "";
  h.frames(2, body);
  EXPECT_TRUE(h.shows("4.294.967.296"));
  const std::vector<std::vector<CatCommand>> expected = {
      {CatCommand::SetMainMode{"USB"}}, {}, {CatCommand::SetVfoAFreq{7100000}}, {}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    click(fmt::format("memory_row_{}", i));
    EXPECT_EQ(drained(), expected[i]) << i;
  }
}

TEST_F(MemoryTabTest, PagerStepsThroughTwentySixRows) {
  write("a.json", numbered_rows(26));
  open();
  EXPECT_TRUE(h.shows("1 / 2"));
  // Page 1 holds rows 0 to 24.
  EXPECT_TRUE(has("memory_row_24"));
  click("memory_next");
  // The new page shows from the frame after the click.
  h.frame(body);
  EXPECT_TRUE(h.shows("2 / 2"));
  EXPECT_TRUE(h.shows("R25"));
  // R25 is alone on page 2 and takes the item memory_row_0, so row items are numbered from the
  // start of the page.
  EXPECT_TRUE(has("memory_row_0"));
  EXPECT_FALSE(has("memory_row_1"));
  // Next on the last page leaves the page where it is.
  click("memory_next");
  EXPECT_EQ(tab.page, 1u);
  click("memory_prev");
  h.frame(body);
  EXPECT_TRUE(h.shows("1 / 2"));
  click("memory_last");
  EXPECT_EQ(tab.page, 1u);
  click("memory_first");
  EXPECT_EQ(tab.page, 0u);
}

TEST_F(MemoryTabTest, TwentyFiveRowsAreOnePage) {
  write("a.json", numbered_rows(25));
  open();
  EXPECT_TRUE(h.shows("1 / 1"));
  // With exactly 25 rows there is no second page to step to.
  click("memory_next");
  EXPECT_EQ(tab.page, 0u);
}

TEST_F(MemoryTabTest, SearchFiltersAndReturnsToTheFirstPage) {
  write("a.json", numbered_rows(30));
  open();
  click("memory_last");
  ASSERT_EQ(tab.page, 1u);
  click("search");
  // Typing while on page 2 sends the tab back to page 0. The match ignores case, and the view
  // keeps freq order: R2 at 3000, then R20 to R29.
  h.type("r2");
  h.frames(2, body);
  EXPECT_EQ(tab.search, "r2");
  EXPECT_EQ(tab.page, 0u);
  EXPECT_EQ(names_in_view(tab), (std::vector<std::string>{"R2", "R20", "R21", "R22", "R23", "R24", "R25", "R26",
                                                          "R27", "R28", "R29"}));

  // Now "r2x" matches nothing.
  h.type("x");
  h.frames(2, body);
  EXPECT_TRUE(has("memory_title_freq"));  // the header stays
  EXPECT_FALSE(has("memory_row_0"));
  EXPECT_FALSE(has("memory_next"));  // the pager gives way to empty space
  EXPECT_TRUE(has("memory_file"));
}

TEST_F(MemoryTabTest, HeaderClicksSortAndTheSortedTitleIsHighlighted) {
  write("a.json", R"([{"freq":2000,"mode":"usb","name":"B"},{"freq":1000,"mode":"lsb","name":"A"},
      {"freq":3000,"mode":"cw","name":"C"}])" );
  open();
  // With the pointer moved off, the one area painted in the sorted-title colour must fall inside
  // the freq title.
  h.leave();
  h.frame(body);
  const auto highlighted = test::painted_bounds(h.draw_data(), test::packed(MEMORY_TITLE_SORTED));
  ASSERT_TRUE(highlighted.has_value());
  const ItemRect freq_title = h.item("memory_title_freq");
  EXPECT_GE(highlighted->min.x, freq_title.min.x);
  EXPECT_LE(highlighted->max.x, freq_title.max.x);

  EXPECT_LT(h.text().find("1.000"), h.text().find("3.000"));
  // A click on the title that is already sorted turns the order to descending.
  click("memory_title_freq");
  h.frame(body);
  EXPECT_FALSE(tab.ascending);
  EXPECT_GT(h.text().find("1.000"), h.text().find("3.000"));

  // A click on another title switches the sort to it, ascending again. cw, lsb and usb give C, A,
  // B.
  click("memory_title_mode");
  h.frame(body);
  EXPECT_EQ(tab.sort_column, "mode");
  EXPECT_TRUE(tab.ascending);
  EXPECT_EQ(names_in_view(tab), (std::vector<std::string>{"C", "A", "B"}));
  h.leave();
  h.frame(body);
  const auto now = test::painted_bounds(h.draw_data(), test::packed(MEMORY_TITLE_SORTED));
  ASSERT_TRUE(now.has_value());
  EXPECT_GE(now->min.x, h.item("memory_title_mode").min.x);
}

TEST_F(MemoryTabTest, ChoosingAFileShowsItFromTheFirstPage) {
  write("a.json", numbered_rows(60));
  write("b_list.json", R"([{"freq":5000,"mode":"am","name":"Broadcast"}])");
  open();
  // Sixty rows need pages 0 to 2.
  click("memory_last");
  ASSERT_EQ(tab.page, 2u);
  click("memory_file");
  h.frame(body);
  // Choosing file 1 loads b_list.json in place of the old rows and puts the view back on page 0.
  click("memory_file_1");
  EXPECT_EQ(tab.selected_file, 1u);
  EXPECT_EQ(tab.page, 0u);
  h.frame(body);
  EXPECT_TRUE(h.shows("B LIST"));
  EXPECT_TRUE(h.shows("Broadcast"));
  EXPECT_TRUE(h.shows("1 / 1"));
  EXPECT_EQ(tab.rows.size(), 1u);
}

TEST_F(MemoryTabTest, InvalidFileOrNoFolderShowsNoData) {
  // The text after the array makes the whole file invalid. No rows and no header are drawn, while
  // the label still names the file.
  write("broken.json", "[{}] trailing");
  open();
  EXPECT_TRUE(h.shows("No data or invalid JSON."));
  EXPECT_TRUE(h.shows("BROKEN"));
  EXPECT_FALSE(has("memory_title_freq"));

  // With no folder at all, the file label reads NONE.
  fs::remove_all(dir.path() / "memory");
  open();
  EXPECT_TRUE(h.shows("No data or invalid JSON."));
  EXPECT_TRUE(h.shows("NONE"));
}

TEST_F(MemoryTabTest, ElementsThatAreNoObjectsUseUpTheirPlaces) {
  write("a.json", R"(["x",{"freq":1000,"name":"one"},5,{"freq":2000,"name":"two"}])");
  open();
  tab.sort_column = "";
  h.frame(body);
  // The bare string and the number get no row item but keep their positions, so the objects stay
  // at 1 and 3. Eight vertices below are two four-vertex stripes.
  EXPECT_FALSE(has("memory_row_0"));
  EXPECT_TRUE(has("memory_row_1"));
  EXPECT_FALSE(has("memory_row_2"));
  EXPECT_TRUE(has("memory_row_3"));
  // Position 3 is odd: it carries the stripe, position 1 too.
  EXPECT_EQ(test::count_vertices(h.draw_data(), test::packed(TABLE_ODD_ROW)), 8);
  // No row matches "x", so neither a row nor the pager label is drawn.
  tab.search = "x";
  h.frame(body);
  EXPECT_FALSE(has("memory_row_0"));
  EXPECT_FALSE(h.shows("1 / 1"));
}

TEST_F(MemoryTabTest, RecallWaitsForRoomAndGivesUpWhenTheRadioSideIsGone) {
  write("a.json", R"([{"freq":7000000,"mode":"usb","name":"FT8"}])");
  channel = test::make_command_channel(1);
  open();
  // The SwapVfos sent here is the first command received below, so it takes the only slot. The
  // recall must then wait for the reader.
  ASSERT_FALSE(channel.tx.try_send(CatCommand{CatCommand::SwapVfos{}}));  // the channel is full

  std::vector<CatCommand> received;
  // The reader polls every 5 ms until it has the queued command plus the two commands of the
  // recall.
  std::thread cat_thread([&] {
    while (received.size() < 3) {
      if (auto c = channel.rx.try_recv()) {
        received.push_back(std::move(*c));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  });
  click("memory_row_0");  // returns only once the commands are in
  cat_thread.join();
  EXPECT_EQ(received, (std::vector<CatCommand>{CatCommand::SwapVfos{}, CatCommand::SetVfoAFreq{7000000},
                                               CatCommand::SetMainMode{"USB"}}));

  // With the receiving side disconnected, a click that still waited for room would block the test
  // forever. Reaching SUCCEED shows it did not.
  channel.rx.disconnect();
  click("memory_row_0");  // must not wait
  SUCCEED();
}

}  // namespace
}  // namespace rigpanel::ui::tabs::memory

namespace rigpanel::ui {
namespace {

namespace fs = std::filesystem;

// The tab as the window draws it: found at construction, shown through RigpanelApp::update with
// the MEMORY tab selected, recalling into the VFO that the radio state marks active.
TEST(MemoryTabInTheApp, ConstructionLoadsTheFirstFileAndAClickRecallsIntoVfoB) {
  test::HeadlessApp a;
  fs::create_directories(a.dir / "memory");
  std::ofstream(a.dir / "memory" / "a.json") << R"([{"freq":21074000,"mode":"usb","name":"FT8 15m"}])";
  std::ofstream(a.dir / "memory" / "b.json") << "[]";

  RigpanelApp& app = a.build(AppSettings{}, {.frames = 4, .console = 4});
  // Construction lists both files and loads the first, whose array holds one row.
  EXPECT_EQ(app.memory_tab.files, (std::vector<std::string>{"a.json", "b.json"}));
  EXPECT_EQ(app.memory_tab.rows.size(), 1u);

  app.top.selected_tab = MainTab::Memory;
  // The radio state, not a flag on the tab, decides the VFO: 1 sends the recall to VFO B.
  app.shared.radio_state.vfo_b_selected = 1;
  a.run(3);
  const std::optional<ItemRect> row = a.h.items().find("memory_row_0");
  ASSERT_TRUE(row.has_value());
  a.h.click(row->centre(), a.body);
  EXPECT_EQ(a.sent(), (std::vector<CatCommand>{CatCommand::SetVfoBFreq{21074000}, CatCommand::SetMainMode{"USB"}}));
}

}  // namespace
}  // namespace rigpanel::ui
