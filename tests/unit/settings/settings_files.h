#pragma once
// Helpers for the settings tests: a fresh directory per test, whole-file reads and writes, the 23
// required keys as a TOML text, and an independent TOML reader (Python's tomllib).

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace rigpanel::settings::test {

using rigpanel::test::TempDir;

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline size_t entries_in(const std::filesystem::path& dir) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// A file (or something else) at a path that the loader must refuse, and part of the reason it gives.
struct UnusableFile {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* reason;
  friend void PrintTo(const UnusableFile& c, std::ostream* os) { *os << c.name; }
};

// Only the keys that have no value when missing, with the template's values.
inline const std::string REQUIRED_KEYS = R"(cat1_port = "/dev/ttyUSB0"
cat1_baudrate = 38400
cat2_port = "/dev/ttyUSB1"
cat2_baudrate = 4800
spi_description = "FT4222 A"
cat1_poll_ms = 15
ui_target_fps = 15
ui_spectrum_ratio = 0.3
ui_band_format = "meters"
dsp_attack_speed = 18.0
dsp_decay_speed = 2.5
dsp_visual_squelch = 0.02
dsp_crop_start = 10
dsp_crop_end = 842
spectrum_vmin = 70.0
spectrum_vmax = 180.0
spectrum_line_hex = "#00FF00"
spectrum_fill_hex = "#00FF323C"
waterfall_vmin = 70.0
waterfall_vmax = 200.0
waterfall_palette_hex = ["#000000", "#0000CC", "#00FFFF", "#00FF00", "#FFFF00", "#FF0000"]
af_waterfall_vmin = 170.0
af_waterfall_vmax = 255.0
)";

// Reads files with Python's tomllib, all in one run since python3 is slow to start, and returns
// each document as JSON, or a JSON string holding the parser's complaint when a file is not valid
// TOML 1.0. An empty result means python3 itself did not run.
inline std::vector<nlohmann::json> read_with_tomllib(const std::vector<std::filesystem::path>& paths) {
  std::string command =
      "python3 -c 'import json, sys, tomllib\n"
      "for path in sys.argv[1:]:\n"
      "    try:\n"
      "        print(json.dumps(tomllib.load(open(path, \"rb\"))))\n"
      "    except Exception as e:\n"
      "        print(json.dumps(\"invalid: \" + str(e)))'";
  for (const auto& path : paths) {
    command += " '" + path.string() + "'";
  }
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return {};
  }
  std::string output;
  std::array<char, 4096> buffer{};
  while (const size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    output.append(buffer.data(), got);
  }
  ::pclose(pipe);
  std::vector<nlohmann::json> docs;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    docs.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return docs;
}

}  // namespace rigpanel::settings::test
