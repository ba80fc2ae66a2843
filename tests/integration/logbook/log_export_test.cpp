/*
 * Integration tests that export a temporary log to ADIF and CSV and compare the files byte for
 * byte, read them back with a strict ADIF reader and with Python's csv module, and check failures.
 * The failures covered are names that are folders, FIFOs, devices or links, a file-size limit that
 * acts like a full disk, and a damaged database. Each test gets a fresh store in its own TempDir
 * from the fixture. The tests that must not block or touch the test process run both exports in a
 * death-test child through fail_both_exports. expect_refused_and_kept rebuilds each odd name
 * before every such child and compares the names afterwards.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "integration/logbook/adif_reader.h"
#include "logbook/log_store.h"
#include "support/logbook/logbook_fixtures.h"

namespace rigpanel::logbook {
namespace {

using testing::exec_sql;
using testing::read_file;
using testing::sample_qso;
using testing::TempDir;

constexpr std::time_t CREATED = 1705329130;  // 2024-01-15 14:32:10 UTC
// Every ADIF export starts with this text. The timestamp field comes from CREATED, which the
// fixture passes to export_adif, so the expected bytes are the same on every run. Each <TAG:n>
// counts the bytes of the value that follows it.
constexpr std::string_view ADIF_HEADER =
    "ADIF Export\n<ADIF_VER:5>3.1.7\n<CREATED_TIMESTAMP:15>20240115 143210\n"
    "<PROGRAMID:8>RIGPANEL\n<PROGRAMVERSION:5>1.0.0\n<EOH>\n";
// There are twelve semicolon-separated columns, which is why each row read back through Python
// must have twelve fields.
constexpr std::string_view CSV_HEADER =
    "CALL;MODE;QSO_DATE;TIME_ON;RST_SENT;RST_RCVD;BAND;FREQ;COMMENT;NAME;TX_PWR;COUNTRY\n";
// The success and error messages name only the file and never its folder, so a test that passes a
// full path compares against the same texts.
constexpr std::string_view ADIF_OK = "ADIF file exported successfully to log_export.adi";
constexpr std::string_view CSV_OK = "CSV file exported successfully to log_export.csv";

// Reads a CSV file with Python's csv module (strict, ";" as delimiter) and gives every row's
// fields, so the quoting is checked by a reader that is not ours.
std::vector<std::vector<std::string>> read_csv_with_python(const std::filesystem::path& file,
                                                           const TempDir& dir) {
  // The script is written into the test's TempDir, so it is removed along with the folder.
  const std::filesystem::path script = dir / "read_csv.py";
  testing::write_file(script,
                      "import csv, sys\n"
                      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                      "    for row in csv.reader(f, delimiter=';', strict=True):\n"
                      "        print(','.join(field.encode().hex() for field in row))\n");
  // popen runs the command through the shell, so each path is wrapped in single quotes.
  const std::string command = "python3 '" + script.string() + "' '" + file.string() + "'";
  // pclose is the deleter, so the early return below still closes the pipe. At the end the pointer
  // is released so that pclose's exit status can be checked.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::vector<std::vector<std::string>> rows;
  if (!pipe) {
    ADD_FAILURE() << "cannot run python3";
    return rows;
  }
  std::string output;
  char buffer[4096];
  // fread returns 0 at the end of Python's output, which ends the loop.
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
    output.append(buffer, n);
  }
  // A nonzero status means python3 failed; with strict=True this includes a file whose quoting the
  // csv module rejects.
  EXPECT_EQ(::pclose(pipe.release()), 0) << "python's csv reader refused the file";
  std::size_t start = 0;
  // Each output line is one row. Because every field is printed as hex, newlines, semicolons and
  // commas inside the data cannot split a row or a field here.
  while (start < output.size()) {
    const std::size_t end = output.find('\n', start);
    const std::string line = output.substr(start, end - start);
    start = end + 1;
    std::vector<std::string>& row = rows.emplace_back();
    std::size_t field_start = 0;
    while (true) {
      const std::size_t comma = line.find(',', field_start);
      // For the line "4130,", the first field is "4130" and the second is empty. After the comma
      // nothing is left, so the empty field becomes an empty string.
      const std::string hex = line.substr(field_start, comma - field_start);
      std::string& field = row.emplace_back();
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        // Two hex digits make one byte, so "41" gives 0x41. Multi-byte letters come back as their
        // separate bytes.
        field += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      }
      // On the last field, comma is npos, and the substr above has already taken the rest of the
      // line.
      if (comma == std::string::npos) {
        break;
      }
      field_start = comma + 1;
    }
  }
  return rows;
}

// The fixture opens a new store on log.db in a fresh TempDir. Its helpers export to fixed names in
// that same folder, with the fixed CREATED time.
class LogExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = LogStore::open(dir_ / "log.db");
    ASSERT_TRUE(store_);
  }

  std::optional<std::string> export_adif() { return store_->export_adif(CREATED, adi_); }
  std::optional<std::string> export_csv() { return store_->export_csv(csv_); }

  // dir_ must be declared before adi_ and csv_, because members are initialised in declaration
  // order and both paths are built from dir_.
  TempDir dir_;
  std::filesystem::path adi_ = dir_ / "log_export.adi";
  std::filesystem::path csv_ = dir_ / "log_export.csv";
  // The store is optional so a test can close it, change the file on disk, and open it again.
  std::optional<LogStore> store_;
};

TEST_F(LogExportTest, EmptyLogGivesHeadersOnly) {
  EXPECT_EQ(export_adif(), ADIF_OK);
  EXPECT_EQ(export_csv(), CSV_OK);
  EXPECT_EQ(read_file(adi_), ADIF_HEADER);
  EXPECT_EQ(read_file(csv_), CSV_HEADER);
  // The created CSV's permission bits must follow the process umask. The umask can only be read by
  // setting it, so it is set to 0 and then restored. With a umask of 022, for example, the
  // expected mode is 0644.
  struct stat info {};
  ASSERT_EQ(::stat(csv_.c_str(), &info), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

// Rows come out in id order. plain has its reports cleared: ADIF leaves those fields out, while
// CSV keeps them as empty fields. Its band says 40m, but 14074000 Hz makes it 20m in both files.
// rich's CW-U becomes MODE CW in ADIF, while CSV keeps it as stored. Its name is 14 bytes because
// two letters take two bytes each, and its country is not written to ADIF. no_freq's USB becomes
// MODE SSB with SUBMODE USB, and it gets no FREQ tag.
TEST_F(LogExportTest, GoldenFilesInIdOrder) {
  NewQso plain = sample_qso("N0CALL");
  plain.rst_sent.clear();
  plain.rst_rcvd.clear();
  plain.band = "40m";  // the frequency's band wins
  NewQso rich = sample_qso("DL1ABC", "20240116", "080000");
  rich.mode = "CW-U";
  rich.freq = "7030000";
  rich.comment = "tnx; 73 \"OM\"";
  rich.name = "J\xC3\xBCrgen J\xC3\xA4ger";
  rich.country = "Fed. Rep. of Germany";
  NewQso no_freq = sample_qso("EA4XYZ", "20240117", "090000");
  no_freq.freq.clear();
  no_freq.band = "40m";
  no_freq.mode = "USB";
  for (const NewQso& qso : {plain, rich, no_freq}) {
    ASSERT_TRUE(store_->insert_qso(qso));
  }
  ASSERT_EQ(export_adif(), ADIF_OK);
  ASSERT_EQ(export_csv(), CSV_OK);
  EXPECT_EQ(read_file(adi_),
            std::string(ADIF_HEADER) +
                "<CALL:6>N0CALL <MODE:3>SSB <QSO_DATE:8>20240115 <TIME_ON:6>143210 <BAND:3>20m "
                "<FREQ:9>14.074000 <EOR>\n"
                "<CALL:6>DL1ABC <MODE:2>CW <QSO_DATE:8>20240116 <TIME_ON:6>080000 <RST_SENT:2>59 "
                "<RST_RCVD:2>57 <BAND:3>40m <FREQ:8>7.030000 <COMMENT:12>tnx; 73 \"OM\" "
                "<NAME:14>J\xC3\xBCrgen J\xC3\xA4ger <EOR>\n"
                "<CALL:6>EA4XYZ <MODE:3>SSB <SUBMODE:3>USB <QSO_DATE:8>20240117 <TIME_ON:6>090000 "
                "<RST_SENT:2>59 <RST_RCVD:2>57 <BAND:3>40m <EOR>\n");
  // The CSV comment holds a semicolon and quotes, so it is quoted and its inner quotes are
  // doubled. The name is not quoted.
  EXPECT_EQ(read_file(csv_),
            std::string(CSV_HEADER) +
                "N0CALL;SSB;20240115;143210;;;20m;14074000;;;;\n"
                "DL1ABC;CW-U;20240116;080000;59;57;40m;7030000;\"tnx; 73 \"\"OM\"\"\";"
                "J\xC3\xBCrgen J\xC3\xA4ger;;Fed. Rep. of Germany\n"
                "EA4XYZ;USB;20240117;090000;59;57;40m;;;;;\n");
}

// The comment holds LF, CRLF, quotes and a semicolon, and the name holds angle brackets. Two
// independent readers must return both texts byte for byte.
TEST_F(LogExportTest, IndependentReadersAgreeWithWhatWasStored) {
  NewQso tricky = sample_qso("N0CALL");
  tricky.comment = "line one\nline two; \"quoted\"\r\nend";
  tricky.name = "\xC3\x89va <b>";
  ASSERT_TRUE(store_->insert_qso(tricky));
  ASSERT_TRUE(store_->insert_qso(sample_qso("K1ABC", "20240116", "000000")));
  ASSERT_EQ(export_adif(), ADIF_OK);
  ASSERT_EQ(export_csv(), CSV_OK);

  std::string error;
  // read_adif_strict gives nullopt on failure and writes its reason into error.
  const std::optional<testing::AdifFile> adif = testing::read_adif_strict(read_file(adi_), error);
  ASSERT_TRUE(adif) << error;
  EXPECT_EQ(adif->preamble, "ADIF Export\n");
  EXPECT_EQ(adif->header.at("ADIF_VER"), "3.1.7");
  EXPECT_EQ(adif->header.at("CREATED_TIMESTAMP"), "20240115 143210");
  // The two contacts are expected to become two records, with the text before the first tag kept
  // as the preamble.
  ASSERT_EQ(adif->records.size(), 2U);
  EXPECT_EQ(adif->records[0].at("COMMENT"), tricky.comment);
  EXPECT_EQ(adif->records[0].at("NAME"), tricky.name);
  EXPECT_EQ(adif->records[1].at("CALL"), "K1ABC");
  for (const testing::AdifFields& record : adif->records) {
    EXPECT_EQ(record.at("QSO_DATE").size(), 8U);
    EXPECT_EQ(record.at("TIME_ON").size(), 6U);
    // Both records come from sample_qso, whose frequency gives this FREQ and BAND.
    EXPECT_EQ(record.at("FREQ"), "14.074000");
    EXPECT_EQ(record.at("BAND"), "20m");
  }

  const std::vector<std::vector<std::string>> rows = read_csv_with_python(csv_, dir_);
  // Python sees three rows: the header and one row for each contact. Index 8 is COMMENT and 9 is
  // NAME, in CSV_HEADER's order.
  ASSERT_EQ(rows.size(), 3U);
  for (const std::vector<std::string>& row : rows) {
    EXPECT_EQ(row.size(), 12U);
  }
  EXPECT_EQ(rows[0][0], "CALL");
  EXPECT_EQ(rows[1][8], tricky.comment);
  EXPECT_EQ(rows[1][9], tricky.name);
  EXPECT_EQ(rows[2][0], "K1ABC");
}

// These rows are inserted through SQL instead of insert_qso. A1's NULLs come out empty or absent,
// and its band is still derived as 20m from the frequency. A2, whose freq is the blob X'00',
// appears in neither file. A3 has only empty texts, so it gets no BAND or FREQ. A four-digit
// TIME_ON is written as it was stored.
TEST_F(LogExportTest, RowsOfOtherToolsAreExportedWithNullsAsEmpty) {
  exec_sql(dir_ / "log.db",
           "INSERT INTO log (call, mode, qso_date, time_on, rst_sent, rst_rcvd, band, freq, comment, "
           "name, tx_pwr, country) VALUES "
           "('A1', 'SSB', '20240101', '1200', NULL, NULL, NULL, 14074000, NULL, NULL, NULL, NULL),"
           "('A2', 'SSB', '20240101', '1200', '', '', '', X'00', '', '', '', ''),"
           "('A3', 'FM', '20240101', '1200', '', '', '', '', '', '', '', '')");
  ASSERT_EQ(export_adif(), ADIF_OK);
  ASSERT_EQ(export_csv(), CSV_OK);
  EXPECT_EQ(read_file(adi_),
            std::string(ADIF_HEADER) +
                "<CALL:2>A1 <MODE:3>SSB <QSO_DATE:8>20240101 <TIME_ON:4>1200 <BAND:3>20m "
                "<FREQ:9>14.074000 <EOR>\n"
                "<CALL:2>A3 <MODE:2>FM <QSO_DATE:8>20240101 <TIME_ON:4>1200 <EOR>\n");
  EXPECT_EQ(read_file(csv_), std::string(CSV_HEADER) +
                                 "A1;SSB;20240101;1200;;;20m;14074000;;;;\n"
                                 "A3;FM;20240101;1200;;;;;;;;\n");
}

// Without a path, both exports write into the working directory. That directory is restored right
// after the two calls and before any check, so a failing expectation cannot leave the process
// inside the folder that TempDir removes.
TEST_F(LogExportTest, WritesToTheWorkingDirectoryByDefault) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  const std::optional<std::string> adif = store_->export_adif(CREATED);
  const std::optional<std::string> csv = store_->export_csv();
  std::filesystem::current_path(before);
  EXPECT_EQ(adif, ADIF_OK);
  EXPECT_EQ(csv, CSV_OK);
  EXPECT_EQ(read_file(adi_), ADIF_HEADER);
  EXPECT_EQ(read_file(csv_), CSV_HEADER);
}

// The 10000 stale bytes must be gone, not partly overwritten. A second export must replace the
// first one in the same way.
TEST_F(LogExportTest, ExportingAgainReplacesTheFile) {
  ASSERT_TRUE(store_->insert_qso(sample_qso("N0CALL")));
  testing::write_file(csv_, std::string(10000, 'x'));
  ASSERT_EQ(export_csv(), CSV_OK);
  ASSERT_EQ(export_csv(), CSV_OK);
  EXPECT_EQ(read_file(csv_), std::string(CSV_HEADER) + "N0CALL;SSB;20240115;143210;59;57;20m;14074000;;;;\n");
}

TEST_F(LogExportTest, FilesThatCannotBeWrittenAreReported) {
  // A folder already sitting at the export name makes export fail with the error message.
  std::filesystem::create_directory(adi_);
  std::filesystem::create_directory(csv_);
  EXPECT_EQ(export_adif(), "Error creating log_export.adi");
  EXPECT_EQ(export_csv(), "Error creating log_export.csv");
  // A missing parent folder gives the same error, which names only the file.
  EXPECT_EQ(store_->export_adif(CREATED, dir_ / "no-such-folder" / "log_export.adi"),
            "Error creating log_export.adi");
}

// The names in dir, so a test sees a temporary file left behind.
std::set<std::string> names_in(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The child of a death test: both exports, with files limited to `limit` bytes (a disk that fills
// up); exit 0 when both report their failure. An export that opened a FIFO would wait for a
// reader, and the alarm ends the child instead of the test.
[[noreturn]] void fail_both_exports(const std::filesystem::path& dir, rlim_t limit = RLIM_INFINITY) {
  ::alarm(10);
  // The child opens its own store, so the limits set below apply only to this process.
  std::optional<LogStore> store = LogStore::open(dir / "log.db");
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
  // The soft and hard limits are the same. With the default RLIM_INFINITY, only the kind of name
  // can make the exports fail.
  const rlimit files{limit, limit};
  // Exit code 2 marks a setup that failed. It differs from 1, which means an export did not report
  // its error.
  if (!store || ::setrlimit(RLIMIT_FSIZE, &files) != 0) std::_Exit(2);
  // Anything other than the exact error text counts as not failed, including the success message
  // and nullopt.
  const bool adif = store->export_adif(CREATED, dir / "log_export.adi") == "Error creating log_export.adi";
  const bool csv = store->export_csv(dir / "log_export.csv") == "Error creating log_export.csv";
  std::fprintf(stderr, "adif failed: %d, csv failed: %d\n", adif, csv);
  // _Exit ends the child without running destructors or atexit handlers.
  std::_Exit(adif && csv ? 0 : 1);
}

// The one-contact exports are made first. The 200 extra rows then make a new export larger than
// 4096 bytes, so both writes in the child hit the limit.
TEST_F(LogExportTest, AFullDiskLeavesThePreviousExportsWhole) {
  ASSERT_TRUE(store_->insert_qso(sample_qso("N0CALL")));
  ASSERT_EQ(export_adif(), ADIF_OK);
  ASSERT_EQ(export_csv(), CSV_OK);
  const std::string adif_before = read_file(adi_);
  const std::string csv_before = read_file(csv_);
  const std::set<std::string> names_before = names_in(dir_.path());
  exec_sql(dir_ / "log.db",
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
           "INSERT INTO log (call, mode, qso_date, time_on, freq) "
           "SELECT 'K' || i, 'SSB', '20240115', '1432', '14074000' FROM n");
  // Room for more than either old file, not for the new ones.
  const rlim_t limit = 4096;
  // This checks the premise: the old files fit under the limit, so the limit must be what stops
  // the new ones.
  ASSERT_LT(std::max(adif_before.size(), csv_before.size()), limit);

  // The empty regex matches any stderr; only the exit code matters.
  EXPECT_EXIT(fail_both_exports(dir_.path(), limit), ::testing::ExitedWithCode(0), "");
  // Compared whole but reported by size: a cut-short export holds hundreds of lines.
  const std::string adif_after = read_file(adi_);
  const std::string csv_after = read_file(csv_);
  EXPECT_TRUE(adif_after == adif_before) << adif_after.size() << " bytes, was " << adif_before.size();
  EXPECT_TRUE(csv_after == csv_before) << csv_after.size() << " bytes, was " << csv_before.size();
  // Any temporary file left next to the exports would show up as an extra name here.
  EXPECT_EQ(names_in(dir_.path()), names_before);
}

// How one export name is made before the exports run.
struct OddName {
  // This is the label that SCOPED_TRACE shows when a check fails.
  const char* what;
  // This makes the odd node at the given name, and any target it needs, before the exports run.
  void (*make)(const std::filesystem::path& name);
};

// The types of a name and of what it leads to.
std::pair<std::filesystem::file_type, std::filesystem::file_type> types_of(const std::filesystem::path& name) {
  // symlink_status reports the name itself, for example a symlink, while status follows the link.
  // Comparing both catches a link that was replaced as well as a target that was replaced.
  return {std::filesystem::symlink_status(name).type(), std::filesystem::status(name).type()};
}

// Nodes of the test's own, each in the folder of the name it is made for: an export that slipped
// past the check can only replace these, never the machine's /dev.
void make_fifo(const std::filesystem::path& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0) << name; }
// makedev packs the major and minor numbers into the dev_t that mknod takes.
void make_device(const std::filesystem::path& name, unsigned major, unsigned minor) {
  ASSERT_EQ(::mknod(name.c_str(), S_IFCHR | 0666, makedev(major, minor)), 0) << name;
}
// This gives a sibling of the name with "node-" in front, so a link's target stays in the test's
// folder.
std::filesystem::path own_node(const std::filesystem::path& name) {
  return name.parent_path() / ("node-" + name.filename().string());
}
void link_to_own(const std::filesystem::path& name, void (*make)(const std::filesystem::path&)) {
  make(own_node(name));
  // The link holds only the target's file name, so it resolves inside the same folder.
  std::filesystem::create_symlink(own_node(name).filename(), name);
}

// Both exports refused for each kind of name, which stays as it was, and nothing else left behind.
void expect_refused_and_kept(const std::filesystem::path& dir, const std::vector<std::filesystem::path>& names,
                             const std::vector<OddName>& kinds) {
  for (const OddName& kind : kinds) {
    SCOPED_TRACE(kind.what);
    std::vector<std::pair<std::filesystem::file_type, std::filesystem::file_type>> before;
    for (const std::filesystem::path& name : names) {
      // remove_all also clears a folder left from the previous kind, and removes its node, before
      // the next kind is made.
      std::filesystem::remove_all(name);
      std::filesystem::remove_all(own_node(name));
      kind.make(name);
      before.push_back(types_of(name));
    }
    const std::set<std::string> names_before = names_in(dir);
    // No size limit is set here, so both exports must fail because of the name alone.
    EXPECT_EXIT(fail_both_exports(dir), ::testing::ExitedWithCode(0), "");
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(types_of(names[i]), before[i]) << names[i];
    EXPECT_EQ(names_in(dir), names_before);
  }
}

TEST_F(LogExportTest, NamesThatAreNoRegularFileAreRefusedAndLeftAsTheyWere) {
  ASSERT_TRUE(store_->insert_qso(sample_qso("N0CALL")));
  expect_refused_and_kept(
      dir_.path(), {adi_, csv_},
      {{"a FIFO", make_fifo},
       {"a folder", [](const std::filesystem::path& name) { std::filesystem::create_directory(name); }},
       {"a link to a FIFO", [](const std::filesystem::path& name) { link_to_own(name, make_fifo); }}});
}

TEST_F(LogExportTest, DevicesAreRefusedAndLeftAsTheyWere) {
  // Making character device nodes with mknod needs root.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make device nodes";
  ASSERT_TRUE(store_->insert_qso(sample_qso("N0CALL")));
  expect_refused_and_kept(
      dir_.path(), {adi_, csv_},
      {{"a device (null's numbers)", [](const std::filesystem::path& name) { make_device(name, 1, 3); }},
       {"a link to a device that takes no byte (full's numbers)", [](const std::filesystem::path& name) {
          link_to_own(name, [](const std::filesystem::path& node) { make_device(node, 1, 7); });
        }}});
}

// A link to a regular file is followed: its target gets the export (keeping its mode bits), and
// the link stays a link.
TEST_F(LogExportTest, ALinkToARegularFileHasItsTargetReplaced) {
  // The link target is relative, "kept/contacts.adi", so it is resolved from the folder that holds
  // the link.
  std::filesystem::create_directory(dir_ / "kept");
  const std::filesystem::path target = dir_ / "kept" / "contacts.adi";
  testing::write_file(target, "old");
  ::chmod(target.c_str(), 0640);
  std::filesystem::create_symlink("kept/contacts.adi", adi_);
  ASSERT_EQ(export_adif(), ADIF_OK);
  EXPECT_TRUE(std::filesystem::is_symlink(adi_));
  EXPECT_EQ(read_file(target), ADIF_HEADER);
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640U);
  // No temporary file may be left in the target's folder.
  EXPECT_EQ(names_in(dir_ / "kept"), std::set<std::string>{"contacts.adi"});
}

TEST_F(LogExportTest, UnreadableLogWritesNothingAndShowsNothing) {
  // Without the table, both exports return nullopt, which means no message at all, and create no
  // files.
  exec_sql(dir_ / "log.db", "DROP TABLE log");
  EXPECT_EQ(export_adif(), std::nullopt);
  EXPECT_EQ(export_csv(), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(adi_));
  EXPECT_FALSE(std::filesystem::exists(csv_));
}

TEST_F(LogExportTest, LogReadOnlyInPartWritesNothingAndSaysSo) {
  // Enough contacts for the table to span many pages; then a page in the middle of the file is
  // overwritten, as a failing disk leaves it. The query still prepares and the first rows read.
  exec_sql(dir_ / "log.db",
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
           "INSERT INTO log (call, mode, qso_date, time_on, freq, comment) "
           "SELECT 'K' || i, 'SSB', '20240115', '1432', '14074000', printf('%.400c', 'x') FROM n");
  // The store is closed before the file is measured and overwritten.
  store_.reset();
  // The page size is read from SQLite. The middle page starts at pages / 2 * page_size; for
  // example, 30 pages of 4096 bytes give offset 61440.
  const std::size_t page_size = std::stoul(testing::query_text(dir_ / "log.db", "PRAGMA page_size"));
  const std::size_t pages = std::filesystem::file_size(dir_ / "log.db") / page_size;
  ASSERT_GT(pages, 20U);
  {
    std::fstream file(dir_ / "log.db", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(pages / 2 * page_size));
    // One repeated byte fills a whole page and replaces that page's content.
    const std::string garbage(page_size, '\xA5');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  store_ = LogStore::open(dir_ / "log.db");
  ASSERT_TRUE(store_);

  // The damage is found during the read, and the export must then report an error and leave no
  // file behind.
  EXPECT_EQ(export_adif(), "Error creating log_export.adi");
  EXPECT_EQ(export_csv(), "Error creating log_export.csv");
  EXPECT_FALSE(std::filesystem::exists(adi_));
  EXPECT_FALSE(std::filesystem::exists(csv_));
}

}  // namespace
}  // namespace rigpanel::logbook
