#pragma once
// The LOG tab: the QSO form, the pager row and the table of contacts, and the "Information" window
// of the exports. All logbook work of the program runs here, on the GUI thread, through LogStore.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "logbook/country_lookup.h"
#include "logbook/log_store.h"
#include "ui/tabs/log/form.h"
#include "ui/tabs/log/info_window.h"
#include "ui/tabs/log/table.h"

namespace rigpanel::ui {
class Fonts;
}

namespace rigpanel::ui::tabs::log {

struct LogTab {
  std::optional<logbook::LogStore> store;  // absent when "log.db" could not be opened
  LogForm form;
  LogTableState table;
  LogInfoWindow info;
  std::filesystem::path country_db;  // "cty.db", opened for each country lookup
  std::filesystem::path export_dir;  // where the exports are written: beside "log.db"
  std::function<std::time_t()> now_utc = [] { return std::time(nullptr); };

  // The tab with "log.db" in `dir` (created when missing) and the exports written there; without
  // a usable "log.db" the tab runs with no store.
  static LogTab open(const std::filesystem::path& dir,
                     std::filesystem::path country_db = logbook::country_db_path());

  // One frame of the tab in the current window. freq_hz and mode are the active VFO's, used only
  // by NEW and UPDATE.
  void render(const Fonts& fonts, std::uint32_t freq_hz, const std::string& mode);
};

}  // namespace rigpanel::ui::tabs::log
