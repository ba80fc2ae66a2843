#pragma once
// Temporary folders and hand-made databases for the logbook tests.
#include <filesystem>
#include <string>
#include <string_view>

#include "logbook/qso_record.h"
#include "support/temp_dir.h"

namespace rigpanel::logbook::testing {

using rigpanel::test::TempDir;

// Runs sql (several statements allowed) on the database at file, creating it when missing; fails
// the current test on an error.
void exec_sql(const std::filesystem::path& file, const std::string& sql);

// The first column of the first row of query, as text ("NULL" for NULL).
std::string query_text(const std::filesystem::path& file, const std::string& query);

// Replaces file with text.
void write_file(const std::filesystem::path& file, std::string_view text);

// The whole file, or "<missing>".
std::string read_file(const std::filesystem::path& file);

// A contact as the form stores it, with the given call, date and time.
NewQso sample_qso(std::string call, std::string qso_date = "20240115",
                  std::string time_on = "143210");

}  // namespace rigpanel::logbook::testing
