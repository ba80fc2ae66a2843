/*
 * Matches texts held in memory against the search clause's LIKE pattern, reading both the way
 * SQLite reads UTF-8. Reader decodes one character at a time. compare walks the folded pattern
 * against a folded text and tries each later position after a '%' recursively. LikePattern builds
 * and folds the pattern once. It also derives a plain substring and a required substring, so
 * callers can screen texts before calling matches.
 */
#include "logbook/like_match.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

namespace rigpanel::logbook {
namespace {

constexpr char32_t MATCH_ALL = '%';
constexpr char32_t MATCH_ONE = '_';

// NoWildcardMatch means no later start in the text can match either, so every enclosing '%' loop
// stops trying.
enum class Outcome { Match, NoMatch, NoWildcardMatch };

// A NUL-free text read the way SQLite reads UTF-8; 0 past the end.
struct Reader {
  const unsigned char* at;
  const unsigned char* end;

  bool done() const { return at == end; }

  char32_t next() {
    if (at == end) return 0;
    char32_t c = *at++;
    // Bytes below 0xC0, stray continuation bytes included, stand for themselves.
    if (c < 0xC0) return c;
    // The value bits of the lead byte; the continuation bytes that follow, however many, add theirs.
    if (c < 0xE0) {
      c &= 0x1F;
    } else if (c < 0xF0) {
      c &= 0x0F;
    } else if (c < 0xF8) {
      c &= 0x07;
    } else if (c < 0xFC) {
      c &= 0x03;
    } else {
      c = c < 0xFE ? (c & 0x01) : 0;
    }
    while (at != end && (*at & 0xC0) == 0x80) c = (c << 6) + (*at++ & 0x3F);
    // Overlong forms, UTF-16 surrogates and U+FFFE or U+FFFF all read as U+FFFD.
    if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
    return c;
  }
};

// Both sides are folded already, so equal characters are simply equal values.
Outcome compare(Reader pattern, Reader text) {
  char32_t c;
  while ((c = pattern.next()) != 0) {
    if (c == MATCH_ALL) {
      // Runs of "%" and "_" after a "%": each "_" still takes one character of the text.
      while ((c = pattern.next()) == MATCH_ALL || c == MATCH_ONE) {
        if (c == MATCH_ONE && text.next() == 0) return Outcome::NoWildcardMatch;
      }
      if (c == 0) return Outcome::Match;
      // Reader never joins a byte below 0x80 to another, so memchr can jump straight to each
      // occurrence.
      if (c < 0x80) {
        const char stop = static_cast<char>(c);
        while (true) {
          const void* found = std::memchr(text.at, stop, static_cast<std::size_t>(text.end - text.at));
          if (found == nullptr) break;
          text.at = static_cast<const unsigned char*>(found) + 1;
          // For "%ab" on "xab", the search jumps past 'a' and compares "b" with "b".
          const Outcome outcome = compare(pattern, text);
          if (outcome != Outcome::NoMatch) return outcome;
        }
      } else {
        char32_t c2;
        while ((c2 = text.next()) != 0) {
          if (c2 != c) continue;
          const Outcome outcome = compare(pattern, text);
          if (outcome != Outcome::NoMatch) return outcome;
        }
      }
      // If this '%' fits nowhere, an outer '%' that only moves the text start on cannot fit
      // either.
      return Outcome::NoWildcardMatch;
    }
    const char32_t c2 = text.next();
    if (c == c2) continue;
    // '_' takes any one character, but not the end of the text.
    if (c == MATCH_ONE && c2 != 0) continue;
    return Outcome::NoMatch;
  }
  return text.done() ? Outcome::Match : Outcome::NoMatch;
}

Reader reader(std::string_view text) {
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  return Reader{begin, begin + text.size()};
}

}  // namespace

std::string fold_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view before_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

LikePattern::LikePattern(std::string_view search) {
  const std::string pattern = fmt::format("%{}%", search);
  folded_ = fold_ascii(before_nul(pattern));
  // A size equal to pattern's means before_nul cut nothing, so search holds no NUL.
  const bool plain = !search.empty() && folded_.size() == pattern.size() &&
                     search.find_first_of("%_") == std::string_view::npos &&
                     std::all_of(search.begin(), search.end(), [](char c) { return (c & 0x80) == 0; });
  // A search of "DL1" gives folded_ "%dl1%" and plain_ "dl1".
  if (plain) plain_ = folded_.substr(1, folded_.size() - 2);
  // ASCII characters only ever match themselves, folded, and never lie inside another character.
  for (std::size_t at = 0; at < folded_.size();) {
    const std::size_t begin = at;
    while (at < folded_.size() && (folded_[at] & 0x80) == 0 && folded_[at] != '%' && folded_[at] != '_') ++at;
    // Only a strictly longer run replaces required_, so the first of equal runs stays; "%dl_1ab%"
    // keeps "1ab".
    if (at - begin > required_.size()) required_ = folded_.substr(begin, at - begin);
    // A wildcard or a non-ASCII byte starts no run and is stepped over.
    if (at == begin) ++at;
  }
}

bool LikePattern::matches(std::string_view folded) const {
  // Both kinds of failure give false.
  return compare(reader(folded_), reader(folded)) == Outcome::Match;
}

}  // namespace rigpanel::logbook
