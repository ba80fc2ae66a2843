/*
 * Parses ADI text in one forward pass into the free-text preamble, the header fields and one field
 * map per record, and stops at the first rule broken with nullopt and the reason in error. Fields
 * gather in a current map, which is moved into the header at <EOH> and appended as a record at
 * each <EOR>. Tag names are upper-cased, and values are kept byte for byte.
 */
#pragma once
// A strict reader of ADI files for the tests, written apart from the exporter: every data
// specifier must frame its value exactly, only blanks may sit between fields, the header must end
// with <EOH> and every record with <EOR>.
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigpanel::logbook::testing {

using AdifFields = std::map<std::string, std::string>;

struct AdifFile {
  std::string preamble;
  AdifFields header;
  std::vector<AdifFields> records;
};

// nullopt with a reason in error on the first violation.
inline std::optional<AdifFile> read_adif_strict(std::string_view text, std::string& error) {
  AdifFile file;
  // A header must begin with text other than '<', so empty text is refused as well.
  if (text.empty() || text.front() == '<') {
    error = "a header must start with free text";
    return std::nullopt;
  }
  // With no '<' at all, find gives npos and the whole text becomes the preamble; the loop then
  // never runs, and the check at the end reports "no <EOH>".
  std::size_t pos = text.find('<');
  file.preamble = std::string(text.substr(0, pos));
  bool in_header = true;
  AdifFields current;
  while (pos < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[pos]))) {
      ++pos;
      continue;
    }
    if (text[pos] != '<') {
      error = "stray byte outside a field at " + std::to_string(pos);
      return std::nullopt;
    }
    const std::size_t close = text.find('>', pos);
    if (close == std::string_view::npos) {
      error = "unterminated tag";
      return std::nullopt;
    }
    std::string specifier(text.substr(pos + 1, close - pos - 1));
    for (char& c : specifier) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    pos = close + 1;
    if (specifier == "EOH" || specifier == "EOR") {
      // <EOH> is only accepted while in the header and <EOR> only after it, so a second <EOH> or
      // an <EOR> before the header end both fail.
      if ((specifier == "EOH") != in_header) {
        error = specifier + " out of place";
        return std::nullopt;
      }
      if (in_header) {
        file.header = std::move(current);
        in_header = false;
      } else {
        file.records.push_back(std::move(current));
      }
      // The map has just been moved from, so clearing it makes sure the next header or record
      // starts empty.
      current.clear();
      continue;
    }
    const std::size_t colon = specifier.find(':');
    if (colon == std::string::npos || colon == 0) {
      error = "bad data specifier <" + specifier + ">";
      return std::nullopt;
    }
    const std::string name = specifier.substr(0, colon);
    std::string length_text = specifier.substr(colon + 1);
    // For "<QSO_DATE:8:D>" the text after the first colon is "8:D", and cutting at the next colon
    // leaves "8".
    length_text = length_text.substr(0, length_text.find(':'));  // optional type indicator
    if (length_text.empty() || length_text.find_first_not_of("0123456789") != std::string::npos) {
      error = "bad length in <" + specifier + ">";
      return std::nullopt;
    }
    const std::size_t length = std::stoul(length_text);
    // For "<CALL:5>AB" at the end of the text, pos + 5 passes the size, so the value is refused
    // rather than cut short.
    if (pos + length > text.size()) {
      error = "value of " + name + " runs past the end";
      return std::nullopt;
    }
    // Names are already upper-cased, so "call" and "CALL" in one record count as the same field
    // twice.
    if (!current.emplace(name, std::string(text.substr(pos, length))).second) {
      error = "field " + name + " twice";
      return std::nullopt;
    }
    pos += length;
  }
  // Fields after the last <EOR> make an unfinished record, which is refused.
  if (in_header || !current.empty()) {
    error = in_header ? "no <EOH>" : "last record has no <EOR>";
    return std::nullopt;
  }
  return file;
}

}  // namespace rigpanel::logbook::testing
