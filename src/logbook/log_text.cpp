#include "logbook/log_text.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "logbook/log_columns.h"

namespace rigpanel::logbook {

namespace {

template <typename T>
std::optional<T> parse_unsigned_plus(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  // from_chars would accept what follows a second sign as an error anyway; digits only is the rule.
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return std::nullopt;
  }
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (ec != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// True when byte position pos of text does not fall inside a multi-byte UTF-8 sequence.
bool on_char_boundary(std::string_view text, std::size_t pos) {
  return pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
}

}  // namespace

std::optional<std::uint64_t> parse_u64_plus(std::string_view text) {
  return parse_unsigned_plus<std::uint64_t>(text);
}

std::optional<std::uint32_t> parse_u32_plus(std::string_view text) {
  return parse_unsigned_plus<std::uint32_t>(text);
}

std::optional<double> parse_finite_double(std::string_view text) {
  // from_chars takes no leading "+", while a plain number reader does.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string_view sort_column_sql(std::string_view label) {
  for (const LogColumnInfo& column : LOG_COLUMNS) {
    if (!column.sort_label.empty() && column.sort_label == label) {
      return column.name;
    }
  }
  return DEFAULT_SORT_COLUMN;
}

std::string format_last_qso(std::optional<std::string_view> newest) {
  if (!newest) {
    return {};
  }
  const std::string_view text = *newest;
  if (text.size() != 13 && text.size() != 15) {
    return std::string(text);
  }
  // Rows from other tools may hold non-ASCII text here; never cut a character in two.
  for (std::size_t cut : {4U, 6U, 8U, 9U, 11U, 13U}) {
    if (!on_char_boundary(text, cut)) {
      return std::string(text);
    }
  }
  return fmt::format("{}-{}-{} {}:{}", text.substr(0, 4), text.substr(4, 2), text.substr(6, 2),
                     text.substr(9, 2), text.substr(11, 2));
}

}  // namespace rigpanel::logbook
