#include "settings/toml_splice.h"

#include <algorithm>
#include <set>
#include <vector>

#include "app/utf8.h"

namespace rigpanel::settings {
namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// toml++ positions are 1-based lines and 1-based columns counted in code points; line 1 starts
// after a byte order mark.
class LineIndex {
 public:
  explicit LineIndex(std::string_view text) : text_(text) {
    starts_.push_back(text.substr(0, UTF8_BOM.size()) == UTF8_BOM ? UTF8_BOM.size() : 0);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        starts_.push_back(i + 1);
      }
    }
  }

  size_t line_start(uint32_t line) const { return line >= 1 && line <= starts_.size() ? starts_[line - 1] : text_.size(); }

  // The offset just past the line feed that ends `line` (the text's end for the last line).
  size_t next_line_start(uint32_t line) const { return line < starts_.size() ? starts_[line] : text_.size(); }

  size_t offset(const toml::source_position& position) const {
    size_t at = line_start(position.line);
    for (uint32_t column = 1; column < position.column && at < text_.size(); ++column) {
      ++at;
      while (at < text_.size() && is_utf8_continuation(text_[at])) {
        ++at;  // continuation bytes belong to the same code point
      }
    }
    return at;
  }

  // True when the line, after blanks, opens a table header.
  bool starts_with_bracket(uint32_t line) const {
    const size_t begin = line_start(line);
    const size_t first = text_.find_first_not_of(" \t", begin);
    return first != std::string_view::npos && first < next_line_start(line) && text_[first] == '[';
  }

 private:
  std::string_view text_;
  std::vector<size_t> starts_;
};

struct Span {
  toml::source_position begin;
  toml::source_position end;
};

// Tables written with a header (or made implicitly by one) and arrays of such tables.
bool is_header_defined(const toml::node& node) {
  if (const auto* table = node.as_table()) {
    return !table->is_inline();
  }
  if (const auto* array = node.as_array()) {
    return !array->empty() && array->get(0)->is_table() && !array->get(0)->as_table()->is_inline();
  }
  return false;
}

// Collects the header lines of every header-defined table below `node` and the spans of every
// value that sits on a key line (inline arrays and inline tables count as one value).
class TreeScan {
 public:
  explicit TreeScan(const LineIndex& lines) : lines_(lines) {}

  void visit(const toml::node& node) {
    if (!is_header_defined(node)) {
      values_.push_back({node.source().begin, node.source().end});
      return;
    }
    if (const auto* table = node.as_table()) {
      if (lines_.starts_with_bracket(table->source().begin.line)) {
        headers_.insert(table->source().begin.line);
      }
      for (const auto& [name, child] : *table) {
        visit(child);
      }
    } else {
      for (const auto& element : *node.as_array()) {
        visit(element);
      }
    }
  }

  const std::set<uint32_t>& headers() const { return headers_; }
  const std::vector<Span>& values() const { return values_; }

 private:
  const LineIndex& lines_;
  std::set<uint32_t> headers_;
  std::vector<Span> values_;
};

struct Edit {
  size_t begin;
  size_t end;
  std::string replacement;
};

std::string apply(std::string_view text, std::vector<Edit> edits) {
  // From the bottom up, so that earlier offsets stay valid; at one offset the removal goes first so
  // that it cannot take an insertion with it.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    return a.begin != b.begin ? a.begin > b.begin : a.end > b.end;
  });
  std::string out(text);
  for (const auto& edit : edits) {
    out.replace(edit.begin, edit.end - edit.begin, edit.replacement);
  }
  return out;
}

}  // namespace

std::optional<std::string> splice_root_value(std::string_view text, const toml::table& root, std::string_view key,
                                             std::string_view value_text) {
  const LineIndex lines(text);
  const toml::node* existing = root.get(key);

  if (existing != nullptr && !is_header_defined(*existing)) {
    const auto begin = lines.offset(existing->source().begin);
    const auto end = lines.offset(existing->source().end);
    return apply(text, {{begin, end, std::string(value_text)}});
  }

  TreeScan all(lines);
  all.visit(root);
  const uint32_t first_header = all.headers().empty() ? UINT32_MAX : *all.headers().begin();

  std::vector<Edit> edits;
  if (existing != nullptr) {
    TreeScan own(lines);
    own.visit(*existing);
    if (own.headers().empty()) {
      return std::nullopt;  // dotted keys: no block to remove
    }
    for (const uint32_t header : own.headers()) {
      const auto next = all.headers().upper_bound(header);
      const uint32_t next_header = next == all.headers().end() ? UINT32_MAX : *next;
      // The block runs to its last value; comments and blank lines after it may belong to the
      // next table, so they stay.
      uint32_t last_line = header;
      for (const auto& value : all.values()) {
        if (value.begin.line > header && value.begin.line < next_header) {
          last_line = std::max(last_line, value.end.line);
        }
      }
      edits.push_back({lines.line_start(header), lines.next_line_start(last_line), ""});
    }
  }

  // After the line that ends the last root key-value; at the top when the root has none.
  const size_t first_newline = text.find('\n');
  const bool crlf = first_newline != std::string_view::npos && first_newline > 0 && text[first_newline - 1] == '\r';
  const std::string_view eol = crlf ? "\r\n" : "\n";
  size_t insert_at = lines.line_start(1);
  uint32_t last_root_line = 0;
  for (const auto& value : all.values()) {
    if (value.begin.line < first_header) {
      last_root_line = std::max(last_root_line, value.end.line);
    }
  }
  if (last_root_line != 0) {
    insert_at = lines.next_line_start(last_root_line);
  }
  std::string line;
  if (insert_at == text.size() && !text.empty() && text.back() != '\n') {
    line += eol;
  }
  line += key;
  line += " = ";
  line += value_text;
  line += eol;
  edits.push_back({insert_at, insert_at, line});
  return apply(text, std::move(edits));
}

}  // namespace rigpanel::settings
