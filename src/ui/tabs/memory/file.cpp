#include "ui/tabs/memory/file.h"

#include <array>
#include <charconv>
#include <utility>

#include <utf8proc.h>

#include "app/file_io.h"
#include "app/utf8.h"

namespace rigpanel::ui::tabs::memory {
namespace {

// The parser itself does not recurse, but everything that walks the value afterwards does (search
// text, comparison, destruction in older releases), so depth is checked on the raw text first.
// Brackets inside strings do not count; for text that is no JSON the parser gives the verdict.
bool nests_too_deep(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MEMORY_FILE_MAX_DEPTH) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::vector<Json> parse_memory_text(std::string_view text) {
  // The parser would skip a byte-order mark and stop at a NUL as if the text ended there.
  if (text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos) return {};
  if (!is_valid_utf8(text) || nests_too_deep(text)) return {};
  Json value;
  try {
    value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
  } catch (const Json::exception&) {
    return {};
  }
  if (!value.is_array()) return {};  // a parse failure is "discarded", not an array
  std::vector<Json> rows;
  rows.reserve(value.size());
  for (Json& element : value) rows.push_back(std::move(element));
  return rows;
}

std::vector<Json> read_memory_file(const std::filesystem::path& path) {
  const FileText file = read_regular_file(path, MEMORY_FILE_MAX_BYTES);
  if (file.status != FileStatus::Ok) return {};
  return parse_memory_text(file.text);
}

std::string lower_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text.substr(at));
    if (c.length == 0) {
      out.push_back(text[at]);
      ++at;
      continue;
    }
    const auto cp = static_cast<utf8proc_int32_t>(c.code_point);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp));
    } else {
      std::array<utf8proc_uint8_t, 4> bytes{};
      const utf8proc_ssize_t n = utf8proc_encode_char(utf8proc_tolower(cp), bytes.data());
      out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(n));
    }
    at += c.length;
  }
  return out;
}

std::string memory_value_text(const Json& value) {
  if (value.is_number()) {
    // Fixed notation at its shortest round trip: 1e20 is written out in full, 308 digits at most.
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value.get<double>(),
                                      std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
  }
  if (value.is_string()) return value.get_ref<const std::string&>();
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool memory_row_matches_lower(const Json& row, std::string_view lower_search) {
  if (!row.is_object()) return false;
  for (const Json& value : row) {
    if (lower_text(memory_value_text(value)).find(lower_search) != std::string::npos) return true;
  }
  return false;
}

bool memory_row_matches(const Json& row, std::string_view search) {
  if (search.empty()) return true;
  return memory_row_matches_lower(row, lower_text(search));
}

std::uint64_t memory_row_freq(const Json& row) {
  if (!row.is_object()) return 0;
  const auto it = row.find("freq");
  if (it == row.end()) return 0;
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  // "-0" reads as a signed integer; every positive integer reads as unsigned.
  return 0;
}

std::string_view memory_row_text(const Json& row, std::string_view key) {
  if (!row.is_object()) return {};
  const auto it = row.find(key);
  if (it == row.end() || !it->is_string()) return {};
  return it->get_ref<const std::string&>();
}

MemorySortKey memory_sort_key(const Json& row, std::string_view column) {
  MemorySortKey key;
  if (!row.is_object()) return key;
  const auto it = row.find(column);
  if (it == row.end()) return key;
  if (it->is_number()) {
    key.kind = MemorySortKey::Kind::Number;
    key.number = it->get<double>();
  } else {
    key.kind = MemorySortKey::Kind::Text;
    key.text = lower_text(memory_value_text(*it));
  }
  return key;
}

bool memory_key_before(const MemorySortKey& a, const MemorySortKey& b, bool ascending) {
  using Kind = MemorySortKey::Kind;
  if (a.kind != b.kind) return a.kind < b.kind;  // the kinds keep their order in both directions
  const MemorySortKey& first = ascending ? a : b;
  const MemorySortKey& second = ascending ? b : a;
  switch (a.kind) {
    case Kind::Number:
      return first.number < second.number;
    case Kind::Text:
      return first.text < second.text;  // std::string compares bytes as unsigned
    case Kind::Missing:
      return false;
  }
  return false;
}

bool memory_row_less(const Json& a, const Json& b, std::string_view column, bool ascending) {
  return memory_key_before(memory_sort_key(a, column), memory_sort_key(b, column), ascending);
}

}  // namespace rigpanel::ui::tabs::memory
