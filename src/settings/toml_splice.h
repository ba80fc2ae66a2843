#pragma once
// A format-preserving edit of one root key of a TOML text, done as a splice on the source positions
// toml++ records: comments, blank lines, key order, line endings and every other byte stay.

#include <optional>
#include <string>
#include <string_view>

#include <toml++/toml.h>

namespace rigpanel::settings {

// Sets the root key `key` (a bare key) to `value_text` in `text`, whose parse is `root`:
// - a value on its key line (an inline array, a scalar) is replaced in place, so a comment after it
//   and the lines in front of it stay;
// - a value made of "[[key]]" tables loses those tables and the key line goes after the last
//   root key-value;
// - a missing key is inserted after the last root key-value, never at the end of a file that has
//   tables, where it would land inside the last one.
// Returns nothing for shapes that cannot be edited that way (a table given with dotted keys).
std::optional<std::string> splice_root_value(std::string_view text, const toml::table& root, std::string_view key,
                                             std::string_view value_text);

}  // namespace rigpanel::settings
