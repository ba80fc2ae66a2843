#include "ui/tabs/log/tab.h"

#include <imgui.h>

#include <vector>

#include "app/logging.h"
#include "logbook/country_lookup.h"
#include "ui/tabs/log/style.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/layout.h"
#include "ui/widgets/text.h"

namespace rigpanel::ui::tabs::log {
namespace {

constexpr const char* LOG_TARGET = "rigpanel::ui::tabs::log";

void press(LogForm& form, FormButton button, logbook::LogStore* store, std::time_t now, std::uint32_t freq_hz,
           const std::string& mode) {
  switch (button) {
    case FormButton::New: new_contact(form, now, freq_hz, mode); break;
    case FormButton::Update: update_contact(form, now, freq_hz, mode); break;
    case FormButton::Save: save_contact(form, store); break;
    case FormButton::None: break;
  }
}

}  // namespace

LogTab LogTab::open(const std::filesystem::path& dir, std::filesystem::path country_db) {
  LogTab tab;
  const std::filesystem::path db = dir / logbook::LOG_DB_NAME;
  std::string why;
  tab.store = logbook::LogStore::open(db, &why);
  // Nothing else would tell the operator why no contact can be saved for the whole run.
  if (!tab.store) logger(LOG_TARGET)->error("Cannot open the logbook {}: {}", db.string(), why);
  tab.country_db = std::move(country_db);
  tab.export_dir = dir;
  return tab;
}

void LogTab::render(const Fonts& fonts, std::uint32_t freq_hz, const std::string& mode) {
  // The tab's labels ("SAVE", "OK", "<") then never meet another panel's.
  ImGui::PushID("log_tab");
  logbook::LogStore* db = store ? &*store : nullptr;
  refresh_lookups(form, db, country_db);

  const ImVec2 area_min = ImGui::GetCursorScreenPos();
  const ImVec2 area_size = ImGui::GetContentRegionAvail();
  const float width = area_size.x;
  const FormFonts form_fonts{fonts.get(FontFamily::Proportional, LOG_FORM_FONT_SIZE),
                             fonts.get(FontFamily::Bold, LOG_FORM_FONT_SIZE)};
  add_space(LOG_SPACE_ABOVE_FORM);

  // Typed lower case shows upper case from the next frame on.
  form.call = to_upper(form.call);
  const FormButton pressed = draw_log_form(form, form_layout(width, widest_frequency_width(form_fonts.form)), form_fonts);
  // The button is pressed only when the operator clicked it, so the clock is read only then.
  if (pressed != FormButton::None) press(form, pressed, db, now_utc(), freq_hz, mode);
  finish_log_form(form, form_fonts, width);

  add_space(LOG_SPACE_ABOVE_SEPARATOR);
  ImGui::Separator();
  add_space(LOG_SPACE_BELOW_SEPARATOR);

  const std::vector<logbook::QsoRecord> no_records;
  const std::vector<logbook::QsoRecord>* records = &no_records;
  if (db != nullptr) {
    // The view is of the search, sort and page as they stood before the pager row and the table;
    // what they change is shown from the next frame on. The data version is read once: SAVE has
    // already run, and nothing below writes the log.
    const std::string search_before = table.search;
    const logbook::LogView& view = cached_view(table, *db, db->data_version());
    table.page = view.page;

    const ExportRequests exports =
        draw_log_pager(view.total, last_page(view.total), table.page, table.search, form_fonts.form, width);
    if (table.search != search_before) table.page = 0;
    add_space(LOG_SPACE_BELOW_PAGER);
    records = &view.records;

    if (exports.adif) {
      if (std::optional<std::string> outcome = db->export_adif(now_utc(), export_dir / logbook::ADIF_EXPORT_NAME)) {
        info.message = std::move(outcome);
      }
    }
    if (exports.csv) {
      if (std::optional<std::string> outcome = db->export_csv(export_dir / logbook::CSV_EXPORT_NAME)) {
        info.message = std::move(outcome);
      }
    }
  }

  ImFont* table_font = fonts.get(FontFamily::Proportional, LOG_TABLE_FONT_SIZE);
  draw_log_table(width, table.sort_column, table.sort_ascending, *records, table_font, table_font);
  draw_log_info_window(info, area_min, area_size, width, fonts.get(FontFamily::Proportional, LOG_INFO_FONT_SIZE),
                       form_fonts.form);
  ImGui::PopID();
}

}  // namespace rigpanel::ui::tabs::log
