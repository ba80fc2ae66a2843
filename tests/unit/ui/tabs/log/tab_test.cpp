// The LOG tab drawn in the headless harness on a real "log.db" in a temporary folder: the form,
// the pager and table, the query cache and the exports' window.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "logbook/cty_dat.h"
#include "support/cat/log_capture.h"
#include "support/temp_dir.h"
#include "support/ui/harness.h"
#include "ui/tabs/log/tab.h"

namespace rigpanel::ui::tabs::log {
namespace {

namespace fs = std::filesystem;
using rigpanel::test::TempDir;
using test::UiHarness;

constexpr std::time_t NOW = 1705329130;  // 2024-01-15 14:32:10 UTC

void exec_sql(const fs::path& db, const std::string& sql) {
  SQLite::Database(db.string(), SQLite::OPEN_READWRITE).exec(sql);
}

std::string query_text(const fs::path& db, const std::string& sql) {
  SQLite::Database d(db.string(), SQLite::OPEN_READONLY);
  return d.execAndGet(sql).getString();
}

class LogTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tab = LogTab::open(dir.path(), dir.path() / "missing-cty.db");
    tab.now_utc = [] { return NOW; };
    h.frame(body);
  }

  fs::path db() const { return dir.path() / "log.db"; }
  void click(std::string_view name) { h.click(h.item(name).centre(), body); }
  void type_into(std::string_view field, std::string_view text) {
    click(field);
    h.type(text);
    h.frames(2, body);
  }
  void add_contacts(int count) {
    for (int i = 0; i < count; ++i) {
      logbook::NewQso qso;
      qso.call = "K" + std::to_string(100 + i);
      qso.qso_date = "20240115";
      qso.time_on = "1432" + std::to_string(10 + i % 50);
      qso.freq = "14074000";
      ASSERT_TRUE(tab.store->insert_qso(qso));
    }
  }

  TempDir dir;
  LogTab tab;
  UiHarness h;
  std::uint32_t freq_hz = 7074000;
  std::string mode = "usb";
  test::Body body = [this] { tab.render(h.fonts(), freq_hz, mode); };
};

TEST_F(LogTabTest, TypedCallTurnsUpperCaseAndLooksUpItsHistory) {
  add_contacts(2);
  exec_sql(db(), "UPDATE log SET call = 'N0CALL'");
  type_into("log_call_field", "n0call");
  EXPECT_EQ(tab.form.call, "N0CALL");
  EXPECT_EQ(tab.form.lookup_call, "N0CALL");
  EXPECT_EQ(tab.form.qso_count, "2");
  EXPECT_EQ(tab.form.last_qso, "2024-01-15 14:32");

  h.type(" ");  // a trailing blank is no new key
  h.frames(2, body);
  EXPECT_EQ(tab.form.call, "N0CALL ");
  EXPECT_FALSE(refresh_lookups(tab.form, &*tab.store, tab.country_db));

  click("log_country");  // the field lets go of its text, then the call is emptied
  tab.form.call.clear();
  h.frames(2, body);
  EXPECT_EQ(tab.form.qso_count, "");
  EXPECT_EQ(tab.form.last_qso, "");
  EXPECT_EQ(tab.form.country_info, "");
}

TEST_F(LogTabTest, NewFillsTheContactAndSendsTypingToCall) {
  tab.form.name = "Ann";
  click("NEW");
  h.frames(2, body);  // the focus moves in the frame after the click
  EXPECT_EQ(tab.form.freq, "7074000");
  EXPECT_EQ(tab.form.mode, "SSB");
  EXPECT_EQ(tab.form.rst_rcvd, "59");
  EXPECT_EQ(tab.form.rst_sent, "59");
  EXPECT_EQ(tab.form.name, "");
  EXPECT_EQ(tab.form.qso_datetime, "2024-01-15 14:32:10");
  h.type("dl1abc");
  h.frames(2, body);
  EXPECT_EQ(tab.form.call, "DL1ABC");
}

TEST_F(LogTabTest, SaveStoresTheContactAndShowsItInTheSameFrame) {
  click("SAVE");
  EXPECT_EQ(tab.form.form_message, "CALL is required.");
  EXPECT_EQ(query_text(db(), "SELECT COUNT(*) FROM log"), "0");
  EXPECT_TRUE(h.items().find("log_form_message").has_value());

  freq_hz = 14074000;
  click("NEW");
  type_into("log_call_field", "n0call");
  tab.form.comment = "first";
  h.move_to(h.item("SAVE").centre());
  h.press();
  h.frame(body);
  h.release();
  h.frame(body);  // the click lands here, and the table of this frame has the contact
  EXPECT_EQ(tab.table.view.total, 1u);
  ASSERT_EQ(tab.table.view.records.size(), 1u);
  EXPECT_EQ(tab.table.view.records[0].call, "N0CALL");
  EXPECT_EQ(query_text(db(), "SELECT call || '|' || mode || '|' || qso_date || '|' || time_on || '|' || band || '|' || "
                             "freq || '|' || rst_sent || '|' || comment || '|' || tx_pwr FROM log"),
            "N0CALL|SSB|20240115|143210|20m|14074000|59|first|");
  EXPECT_EQ(tab.form.call, "");
  EXPECT_EQ(tab.form.freq, "");
  EXPECT_EQ(tab.form.form_message, "");  // the earlier complaint no longer holds
}

TEST_F(LogTabTest, APortableCallIsSavedWithTheCountryItIsWorkedFrom) {
  std::string error;
  const std::optional<logbook::CtyData> data = logbook::parse_cty_dat(
      "United States: 05: 08: NA: 37.60: 91.87: 5.0: K:\n    K,W;\n"
      "Hawaii: 31: 61: OC: 21.12: 157.48: 10.0: KH6:\n    KH6;\n",
      error);
  ASSERT_TRUE(data) << error;
  tab.country_db = dir.path() / "cty.db";
  ASSERT_TRUE(logbook::write_cty_db(*data, tab.country_db, error)) << error;
  click("NEW");
  h.frames(2, body);
  h.type("w1aw/kh6");
  h.frames(2, body);
  EXPECT_EQ(tab.form.country_info, "Hawaii (OC / -10)");
  click("SAVE");
  EXPECT_EQ(query_text(db(), "SELECT call || '|' || country FROM log"), "W1AW/KH6|Hawaii");
}

TEST_F(LogTabTest, FailedSaveKeepsTheFormAndLosesNothingStored) {
  tab.form.call = "N0CALL";
  click("SAVE");
  exec_sql(db(), "CREATE TRIGGER refuse BEFORE INSERT ON log WHEN NEW.call = 'BAD1' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  click("NEW");
  h.frames(2, body);
  h.type("bad1");
  h.frames(2, body);
  type_into("log_name", "Bob");
  click("SAVE");
  EXPECT_EQ(tab.form.form_message, "Error saving.");
  EXPECT_EQ(tab.form.call, "BAD1");
  EXPECT_EQ(tab.form.name, "Bob");
  EXPECT_EQ(tab.form.freq, "7074000");
  EXPECT_EQ(query_text(db(), "SELECT group_concat(call) FROM log"), "N0CALL");

  click("SAVE");  // pressed again: the same outcome, nothing lost
  EXPECT_EQ(tab.form.form_message, "Error saving.");
  tab.form.call = "dl1abc";
  click("SAVE");
  EXPECT_EQ(tab.form.form_message, "");
  EXPECT_EQ(query_text(db(), "SELECT group_concat(call) FROM log"), "N0CALL,DL1ABC");
  EXPECT_EQ(tab.table.view.total, 2u);
}

TEST_F(LogTabTest, PagerStopsAtBothEnds) {
  add_contacts(45);
  h.frame(body);
  EXPECT_EQ(tab.table.view.total, 45u);
  click("log_prev");
  EXPECT_EQ(tab.table.page, 0u);
  click("log_next");
  click("log_next");
  EXPECT_EQ(tab.table.page, 2u);
  click("log_next");
  EXPECT_EQ(tab.table.page, 2u);
  h.frame(body);
  EXPECT_EQ(tab.table.view.records.size(), 5u);  // the last page holds the rest
  click("log_first");
  EXPECT_EQ(tab.table.page, 0u);
  click("log_last");
  EXPECT_EQ(tab.table.page, 2u);
  click("log_prev");
  EXPECT_EQ(tab.table.page, 1u);
}

TEST_F(LogTabTest, EmptyLogShowsOnlyExportsAndSearch) {
  h.frame(body);
  for (const char* name : {"EXPORT ADIF", "EXPORT CSV", "search"}) EXPECT_TRUE(h.items().find(name)) << name;
  for (const char* name : {"log_first", "log_prev", "log_page_count", "log_next", "log_last", "log_line_0"}) {
    EXPECT_FALSE(h.items().find(name)) << name;
  }
}

TEST_F(LogTabTest, SearchResetsThePageAndNarrowsTheList) {
  add_contacts(45);
  tab.form.call = "ZZ9ZZ";
  click("SAVE");
  click("log_last");
  EXPECT_EQ(tab.table.page, 2u);
  type_into("search", "zz9");
  EXPECT_EQ(tab.table.page, 0u);
  EXPECT_EQ(tab.table.view.total, 1u);
  ASSERT_EQ(tab.table.view.records.size(), 1u);
  EXPECT_EQ(tab.table.view.records[0].call, "ZZ9ZZ");
}

TEST_F(LogTabTest, HeaderClicksChooseAndFlipTheSort) {
  add_contacts(3);
  h.frame(body);
  EXPECT_EQ(tab.table.view.records.front().call, "K102");  // newest id first at start
  click("log_title_CALL");
  EXPECT_EQ(tab.table.sort_column, "CALL");
  EXPECT_TRUE(tab.table.sort_ascending);
  h.frame(body);
  EXPECT_EQ(tab.table.view.records.front().call, "K100");
  click("log_title_CALL");
  EXPECT_FALSE(tab.table.sort_ascending);
  click("log_title_ ");
  EXPECT_EQ(tab.table.sort_column, " ");
  EXPECT_TRUE(tab.table.sort_ascending);
}

TEST_F(LogTabTest, OddLinesAreStriped) {
  add_contacts(3);
  h.frames(2, body);
  const std::optional<ItemRect> fill = test::bounds_of_colour(h.draw_data(), test::packed(TABLE_ODD_ROW));
  ASSERT_TRUE(fill);
  const ItemRect line = h.item("log_line_1");
  EXPECT_FLOAT_EQ(fill->min.y, line.min.y);
  EXPECT_FLOAT_EQ(fill->max.y, line.max.y);
}

TEST_F(LogTabTest, UnchangedFramesRunNoQuery) {
  add_contacts(45);
  h.frame(body);
  const std::uint64_t settled = tab.table.queries;
  h.frames(5, body);
  EXPECT_EQ(tab.table.queries, settled);

  click("log_next");  // one question for the new page
  h.frame(body);
  EXPECT_EQ(tab.table.queries, settled + 1);

  tab.form.call = "N0CALL";  // a save changes the data: one question for count and page
  click("SAVE");
  h.frames(3, body);
  EXPECT_EQ(tab.table.queries, settled + 2);
  EXPECT_EQ(tab.table.view.total, 46u);

  tab.table.page = 99;  // clamped to the last page by that one question, not asked again after it
  h.frames(3, body);
  EXPECT_EQ(tab.table.page, 2u);
  EXPECT_EQ(tab.table.queries, settled + 3);
  EXPECT_EQ(tab.table.view.records.size(), 6u);
}

TEST_F(LogTabTest, ContactsWrittenByAnotherProgramShowUp) {
  add_contacts(2);
  h.frame(body);
  exec_sql(db(), "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, name, "
                 "tx_pwr, country) VALUES ('EA1ZZ', 'CW', '20240116', '0900', '', '', '', '', '', '', '', NULL)");
  h.frame(body);
  EXPECT_EQ(tab.table.view.total, 3u);
  ASSERT_FALSE(tab.table.view.records.empty());
  EXPECT_EQ(tab.table.view.records.front().call, "EA1ZZ");
}

TEST_F(LogTabTest, ExportOutcomeStaysUntilOk) {
  add_contacts(1);
  h.frame(body);  // the page controls now stand before the export buttons
  click("EXPORT ADIF");
  EXPECT_EQ(tab.info.message, "ADIF file exported successfully to log_export.adi");
  EXPECT_TRUE(fs::exists(dir.path() / "log_export.adi"));
  h.frame(body);
  click("OK");
  EXPECT_FALSE(tab.info.message);
  h.frame(body);
  EXPECT_FALSE(h.items().find("OK"));

  fs::create_directory(dir.path() / "log_export.csv");  // the file cannot be created
  click("EXPORT CSV");
  EXPECT_EQ(tab.info.message, "Error creating log_export.csv");
  h.frame(body);
  EXPECT_TRUE(h.items().find("OK"));
}

// Glyph quads painted in `colour` inside the cell (a space paints none).
int glyphs_in(const ImDrawData* data, Color32 colour, const ItemRect& cell) {
  int vertices = 0;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
      const bool inside = v.pos.x >= cell.min.x && v.pos.x <= cell.max.x && v.pos.y >= cell.min.y &&
                          v.pos.y <= cell.max.y;
      vertices += v.col == test::packed(colour) && inside ? 1 : 0;
    }
  }
  return vertices / 4;
}

// At the design canvas the tab is 852 points wide (the harness's window padding is the central
// area's margin): the top of the tuning range is shown whole, and the form still fits.
TEST(LogFormAtTheDesignCanvas, TheWholeFrequencyFitsItsCellAndTheColumnsStayAligned) {
  constexpr float TAB_WIDTH = 852.0f;
  TempDir dir;
  LogTab tab = LogTab::open(dir.path(), dir.path() / "missing-cty.db");
  UiHarness h(ImVec2(TAB_WIDTH + 16.0f, 1000.0f));
  ASSERT_FLOAT_EQ(ImGui::GetStyle().WindowPadding.x, 8.0f);
  const test::Body body = [&] { tab.render(h.fonts(), 75000000, "USB"); };
  h.frame(body);
  h.click(h.item("NEW").centre(), body);
  h.frame(body);

  const ItemRect freq = h.item("log_freq");
  EXPECT_EQ(glyphs_in(h.draw_data(), HIGHLIGHT, freq), 10);  // "75.000.000", not "75.0..."
  ImFont* form_font = h.fonts().get(FontFamily::Proportional, 17.0f);
  EXPECT_GE(freq.max.x - freq.min.x, form_font->CalcTextSizeA(17.0f, FLT_MAX, 0.0f, "75.000.000").x);

  // CALL, NAME and FREQ share the first column; the columns after it line up.
  for (const char* cell : {"log_call_field", "log_name"}) {
    EXPECT_FLOAT_EQ(h.item(cell).min.x, freq.min.x) << cell;
    EXPECT_FLOAT_EQ(h.item(cell).max.x, freq.max.x) << cell;
  }
  EXPECT_FLOAT_EQ(h.item("COMMENT:").min.x, h.item("RECEIVED:").min.x);
  EXPECT_FLOAT_EQ(h.item("MODE:").min.x, h.item("RECEIVED:").min.x);
  EXPECT_FLOAT_EQ(h.item("log_last_qso").min.x, h.item("log_country").min.x);
  EXPECT_FLOAT_EQ(h.item("log_qso_count").min.x, h.item("log_country").min.x);
  // The last column and the form's frame (6 points outside its cells) end inside the tab.
  const float tab_right = 8.0f + TAB_WIDTH;
  for (const char* cell : {"log_country", "log_last_qso", "log_qso_count"}) {
    EXPECT_LE(h.item(cell).max.x + 6.0f, tab_right) << cell;
  }
}

TEST(LogTabWithoutStore, FormWorksButNothingIsStoredOrListed) {
  TempDir dir;
  fs::create_directory(dir.path() / "log.db");  // in the way of the database file
  LogTab tab = LogTab::open(dir.path(), dir.path() / "missing-cty.db");
  ASSERT_FALSE(tab.store);
  UiHarness h;
  const test::Body body = [&] { tab.render(h.fonts(), 14074000, "USB"); };
  h.frame(body);
  h.click(h.item("NEW").centre(), body);
  EXPECT_EQ(tab.form.freq, "14074000");
  h.click(h.item("log_country").centre(), body);  // CALL, focused by NEW, lets go of its text
  tab.form.call = "N0CALL";
  h.click(h.item("SAVE").centre(), body);
  EXPECT_EQ(tab.form.form_message, "Error saving.");
  EXPECT_EQ(tab.form.call, "N0CALL");
  EXPECT_FALSE(h.items().find("EXPORT ADIF"));
  EXPECT_FALSE(h.items().find("search"));
  EXPECT_TRUE(h.items().find("log_title_DATE"));
}

// Ways "log.db" cannot be used. Root reads and writes every file and folder, so the permission
// cases run as uid 65534 in a child; every case runs in a child for the same report.
struct UnusableLogDb {
  const char* what;
  void (*prepare)(const fs::path& dir);
  bool as_nobody;
  const char* reason;  // in the ERROR line after the path
};

constexpr uid_t NOBODY = 65534;

const UnusableLogDb UNUSABLE_LOG_DBS[] = {
    {"a directory of that name", [](const fs::path& dir) { fs::create_directory(dir / "log.db"); }, false,
     "Is a directory"},
    {"a file no one may read",
     [](const fs::path& dir) {
       SQLite::Database(dir / "log.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE).exec("CREATE TABLE t (x)");
       fs::permissions(dir / "log.db", fs::perms::none);
     },
     true, "Permission denied"},
    {"a damaged file",
     [](const fs::path& dir) {
       std::FILE* file = std::fopen((dir / "log.db").c_str(), "wb");
       const std::string garbage(8192, '\xA5');
       std::fwrite(garbage.data(), 1, garbage.size(), file);
       std::fclose(file);
     },
     false, "file is not a database"},
    {"a read-only folder without the file", [](const fs::path&) {}, true, "Permission denied"},
};

// The child: opens the tab, presses SAVE with a call, and exits 0 when the console got exactly one
// ERROR line naming the file and the reason and the form says "Error saving."; else it says why.
[[noreturn]] void open_and_save(const fs::path& dir, const UnusableLogDb& c) {
  if (c.as_nobody && (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) std::_Exit(2);
  cat::test::take_log();
  LogTab tab = LogTab::open(dir, dir / "missing-cty.db");
  const std::vector<cat::test::LogRecord> lines = cat::test::take_log();
  UiHarness h;
  const test::Body body = [&] { tab.render(h.fonts(), 14074000, "USB"); };
  h.frame(body);
  tab.form.call = "N0CALL";
  h.click(h.item("SAVE").centre(), body);

  const std::string expected = "Cannot open the logbook " + (dir / "log.db").string() + ": ";
  bool ok = !tab.store && tab.form.form_message == "Error saving." && lines.size() == 1;
  for (const cat::test::LogRecord& line : lines) {
    std::fprintf(stderr, "[%s] %s\n", line.level.c_str(), line.message.c_str());
    ok = ok && line.level == "ERROR" && line.message.starts_with(expected) &&
         line.message.find(c.reason) != std::string::npos;
  }
  std::fprintf(stderr, "store: %d, message: \"%s\"\n", tab.store ? 1 : 0, tab.form.form_message.c_str());
  std::_Exit(ok ? 0 : 1);
}

TEST(LogTabWithoutStore, AnUnusableLogDbIsNamedInOneErrorLineAndSaveSaysSo) {
  for (const UnusableLogDb& c : UNUSABLE_LOG_DBS) {
    SCOPED_TRACE(c.what);
    // As any other user the file's and the folder's own permissions already stand in the way,
    // but the case is only exact when run as uid 65534; skip rather than fail a contributor's run.
    if (c.as_nobody && ::geteuid() != 0) {
      std::printf("skipped: %s (needs root to run a child as another user)\n", c.what);
      continue;
    }
    TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));  // uid 65534 may enter it, but not write
    c.prepare(dir.path());
    EXPECT_EXIT(open_and_save(dir.path(), c), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace rigpanel::ui::tabs::log
