// The LOG tab's layout, table and form helpers, without a window or a database.
#include <gtest/gtest.h>

#include <string>

#include "ui/tabs/log/form.h"
#include "ui/tabs/log/table.h"

namespace rigpanel::ui::tabs::log {
namespace {

// In both layouts left is half the tab width less 3 (1200 / 2 − 3 = 597, 852 / 2 − 3 = 423), and
// at 1200 value is three units (3 × 114.6 = 343.8).
TEST(LogLayout, WidthsFollowTheTabWidth) {
  const FormLayout wide = form_layout(1200.0f);
  EXPECT_FLOAT_EQ(wide.unit, 114.6f);
  EXPECT_FLOAT_EQ(wide.left, 597.0f);
  EXPECT_FLOAT_EQ(wide.call, 234.0f);
  EXPECT_FLOAT_EQ(wide.value, 343.8f);
  // A frequency wider than the column widens it, and only then.
  EXPECT_FLOAT_EQ(form_layout(1200.0f, 77.5f).call, 234.0f);
  // At 852 points the call column's own width is below 77.5, so the frequency's width is taken
  // whole.
  const FormLayout canvas = form_layout(852.0f, 77.5f);
  EXPECT_FLOAT_EQ(canvas.call, 77.5f);
  EXPECT_FLOAT_EQ(canvas.left, 423.0f);
  EXPECT_FLOAT_EQ(canvas.value, 239.4f);

  // The other columns and their gaps take 787 points (887 less the last column's 100), and the
  // last column gets what is left: 1200 − 787 = 413. At 787 or 700 nothing is left, so it keeps a
  // floor of 100.
  EXPECT_FLOAT_EQ(log_columns(1200.0f).back().width, 413.0f);
  const auto narrow = log_columns(700.0f);
  EXPECT_FLOAT_EQ(narrow.back().width, 100.0f);
  float reach = 0.0f;
  for (const LogColumn& c : narrow) reach += c.width + LOG_COLUMN_GAP;
  // Adding a gap after each column counts one gap too many, hence the subtraction. 887 is more
  // than the 700-point tab, so a narrow table runs past the tab instead of shrinking its last
  // column below 100.
  EXPECT_FLOAT_EQ(reach - LOG_COLUMN_GAP, 887.0f);
  EXPECT_FLOAT_EQ(log_columns(787.0f).back().width, 100.0f);
}

TEST(LogTable, PagerLimitsAndSortClicks) {
  // Pages hold 20 contacts: 20 still fits page 0, 21 opens page 1, and 45 spans pages 0 to 2. An
  // empty log still has page 0.
  EXPECT_EQ(last_page(0), 0u);
  EXPECT_EQ(last_page(1), 0u);
  EXPECT_EQ(last_page(20), 0u);
  EXPECT_EQ(last_page(21), 1u);
  EXPECT_EQ(last_page(45), 2u);

  std::string column = "ID";
  bool ascending = false;
  // A title other than the current column selects it in ascending order, and clicking the same
  // title again flips the direction.
  click_sort_title("DATE", column, ascending);
  EXPECT_EQ(column, "DATE");
  EXPECT_TRUE(ascending);
  click_sort_title("DATE", column, ascending);
  EXPECT_FALSE(ascending);
  click_sort_title("CALL", column, ascending);
  EXPECT_EQ(column, "CALL");
  EXPECT_TRUE(ascending);
  // Any title text is taken as the column, a blank one included.
  click_sort_title(" ", column, ascending);
  EXPECT_EQ(column, " ");
}

TEST(LogTable, CellTextsOfAStoredContact) {
  logbook::QsoRecord r;
  r.qso_date = "20240115";
  r.time_on = "143210";
  r.call = "N0CALL";
  r.mode = "SSB";
  r.band = "20m";
  r.freq = "14074000";
  r.rst_rcvd = "57";
  r.rst_sent = "59";
  r.name = "Ann";
  r.comment = "nice";
  // The 13 cells run date, time, call, mode, band, frequency, an empty cell, received and sent
  // report, another empty cell, name, country and comment. Date, time and frequency go through the
  // text helpers.
  const auto texts = log_cell_texts(r);
  const std::array<std::string, LOG_COLUMN_COUNT> want = {"2024-01-15", "14:32", "N0CALL", "SSB", "20m",
                                                          "14.074.000", "",      "57",     "59",  "",
                                                          "Ann",        "",      "nice"};
  EXPECT_EQ(texts, want);  // a NULL country shows empty
  r.country = "Spain";
  EXPECT_EQ(log_cell_texts(r)[11], "Spain");
}

TEST(LogForm, ContactToSaveFromTheFormsTexts) {
  LogForm form;
  form.call = " n0call ";
  form.country_info = "United States (NA / 5)";
  // new_contact empties call, so call is set again afterwards. country_info, set before it, is
  // still there at save time, and only its part before " (" is stored.
  new_contact(form, 1705329130, 14074000, "usb");
  form.call = " n0call ";
  form.rst_rcvd = "57";
  form.name = "Ann";
  form.comment = "hi";
  // The saved contact has the call trimmed and upper-cased and usb turned into SSB. The stamp
  // 1705329130 is split into 20240115 and 143210, and band 20m comes from 14074000.
  const logbook::NewQso qso = contact_to_save(form);
  EXPECT_EQ(qso.call, "N0CALL");
  EXPECT_EQ(qso.mode, "SSB");
  EXPECT_EQ(qso.qso_date, "20240115");
  EXPECT_EQ(qso.time_on, "143210");
  EXPECT_EQ(qso.rst_sent, "59");
  EXPECT_EQ(qso.rst_rcvd, "57");
  EXPECT_EQ(qso.band, "20m");
  EXPECT_EQ(qso.freq, "14074000");
  EXPECT_EQ(qso.name, "Ann");
  EXPECT_EQ(qso.comment, "hi");
  EXPECT_EQ(qso.tx_pwr, "");
  EXPECT_EQ(qso.country, "United States");

  LogForm bare;  // SAVE without NEW
  bare.call = "dl1abc";
  bare.country_info = "Germany";
  // Without new_contact no stamp, mode or frequency was filled, so those fields and the band stay
  // empty. A country text with no bracketed part is kept whole.
  const logbook::NewQso plain = contact_to_save(bare);
  EXPECT_EQ(plain.qso_date, "");
  EXPECT_EQ(plain.time_on, "");
  EXPECT_EQ(plain.mode, "");
  EXPECT_EQ(plain.freq, "");
  EXPECT_EQ(plain.band, "");
  EXPECT_EQ(plain.country, "Germany");
}

TEST(LogForm, SaveNeedsACallAndAStore) {
  LogForm form;
  form.call = "   ";  // blanks alone would be stored as an empty call
  // The call check comes before the store check, so a null store still yields CallMissing here.
  EXPECT_EQ(save_contact(form, nullptr), SaveOutcome::CallMissing);
  EXPECT_EQ(form.form_message, "CALL is required.");

  LogForm no_store;
  no_store.call = "N0CALL";
  // With a call but no store the save fails, and the form keeps its text so nothing typed is lost.
  EXPECT_EQ(save_contact(no_store, nullptr), SaveOutcome::Failed);
  EXPECT_EQ(no_store.form_message, "Error saving.");
  EXPECT_EQ(no_store.call, "N0CALL");
}

TEST(LogForm, UpdateKeepsTheContactNewStartsAFreshOne) {
  LogForm form;
  form.call = "N0CALL";
  form.name = "Ann";
  form.rst_rcvd = "55";
  // update_contact refreshes mode, frequency and the UTC stamp but leaves call, name and the
  // received report as they were. CW-U is kept as given, and the call field is asked to take
  // focus.
  update_contact(form, 1705329130, 7074000, "CW-U");
  EXPECT_EQ(form.call, "N0CALL");
  EXPECT_EQ(form.name, "Ann");
  EXPECT_EQ(form.rst_rcvd, "55");
  EXPECT_EQ(form.mode, "CW-U");
  EXPECT_EQ(form.freq, "7074000");
  EXPECT_EQ(form.qso_datetime, "2024-01-15 14:32:10");
  EXPECT_TRUE(form.focus_call);

  // new_contact clears call and name and resets both reports to 59.
  new_contact(form, 1705329130, 7074000, "DATA-U");
  EXPECT_EQ(form.call, "");
  EXPECT_EQ(form.name, "");
  EXPECT_EQ(form.rst_rcvd, "59");
  EXPECT_EQ(form.rst_sent, "59");
  EXPECT_EQ(form.mode, "DATA-U");
}

}  // namespace
}  // namespace rigpanel::ui::tabs::log
