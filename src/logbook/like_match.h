#pragma once
// SQLite's LIKE without ESCAPE, as the log's search clause applies it, for texts held in memory:
// "%" and "_" are wildcards, "_" is one character as SQLite reads UTF-8 (a lead byte takes every
// continuation byte after it), only ASCII letters fold, and both the pattern and the text end at
// their first NUL byte, since SQLite matches them as C strings.
#include <optional>
#include <string>
#include <string_view>

namespace rigpanel::logbook {

// ASCII upper case to lower case; every other byte unchanged.
[[nodiscard]] std::string fold_ascii(std::string_view text);

// The text up to its first NUL byte.
[[nodiscard]] std::string_view before_nul(std::string_view text);

class LikePattern {
 public:
  // The pattern "%{search}%" of the search clause.
  explicit LikePattern(std::string_view search);

  // Whether a text that went through before_nul and fold_ascii matches.
  [[nodiscard]] bool matches(std::string_view folded) const;

  // For a search of plain ASCII without wildcards, the folded search: then a text matches exactly
  // when it contains it, so a whole block of texts can be searched at once.
  [[nodiscard]] const std::optional<std::string>& plain_substring() const { return plain_; }

  // The longest run of ASCII characters other than wildcards in the folded pattern: every
  // matching text contains it (empty when there is none).
  [[nodiscard]] const std::string& required_substring() const { return required_; }

 private:
  std::string folded_;  // the pattern, cut at NUL and folded
  std::optional<std::string> plain_;
  std::string required_;
};

}  // namespace rigpanel::logbook
