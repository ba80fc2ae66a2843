/*
 * Turns a CTY.DAT country list into the tables of cty.db. parse_cty_dat cuts the text into records
 * that each end in ';' and hands each record to a Parser. The Parser reads the eight header
 * fields, interns the record's entity, then adds one prefix per comma-separated body entry.
 * Interning keys entities by country, continent, offset and primary prefix, so records and
 * overrides with the same values share one entity index. write_cty_db stores each entity under id
 * index + 1 and files each entry under prefixes or exact_calls by that id.
 */
#include "logbook/cty_dat.h"

#include <array>
#include <exception>
#include <map>
#include <system_error>
#include <tuple>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "logbook/log_text.h"

namespace rigpanel::logbook {

namespace {

constexpr std::size_t HEADER_FIELDS = 8;  // name, CQ, ITU, continent, lat, long, offset, prefix

// ASCII blanks only, not the Unicode white space of app/utf8.h: the country list is plain ASCII.
std::string_view trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  // For "  EU " first is 2 and the last non-blank is 3, so the length is 3 - 2 + 1 = 2 and the
  // result is "EU"; an all-blank text has already returned empty.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

using EntityKey = std::tuple<std::string, std::string, double, std::string>;

// Collects the entities and prefixes of one file; error_ refers to the caller's string, so fail
// writes the message straight into it. Call begin_record before each record so the message numbers
// it, and call take once at the end.
class Parser {
 public:
  explicit Parser(std::string& error) : error_(error) {}

  // record_no_ starts at 0, so the first record is numbered 1.
  void begin_record() { ++record_no_; }

  bool record(std::string_view text) {
    std::array<std::string_view, HEADER_FIELDS> fields;
    // After the loop pos is one past the eighth colon, where the comma-separated body starts.
    std::size_t pos = 0;
    for (std::string_view& field : fields) {
      const std::size_t colon = text.find(':', pos);
      if (colon == std::string_view::npos) {
        return fail("header has fewer than 8 fields");
      }
      field = trim(text.substr(pos, colon - pos));
      pos = colon + 1;
    }
    CtyEntity entity;
    entity.country = fields[0];
    entity.continent = fields[3];
    std::string_view primary = fields[7];
    if (!primary.empty() && primary.front() == '*') {
      primary.remove_prefix(1);  // marks an entity that counts for WAE only
    }
    entity.primary_prefix = primary;
    const std::optional<double> offset = parse_finite_double(fields[6]);
    if (entity.country.empty() || entity.continent.empty() || !offset) {
      return fail("country, continent or time offset missing");
    }
    entity.time_offset = *offset;
    // The entity is interned before the body, so entries without overrides point at base.
    const std::size_t base = intern(entity);
    std::string_view body = text.substr(pos);
    while (!body.empty()) {
      const std::size_t comma = body.find(',');
      const std::string_view item = trim(body.substr(0, comma));
      // With no comma left, the rest is the last entry; a trailing comma only yields an empty
      // item, which is skipped.
      body = comma == std::string_view::npos ? std::string_view{} : body.substr(comma + 1);
      if (!item.empty() && !entry(item, base)) {
        return false;
      }
    }
    return true;
  }

  CtyData take() { return std::move(data_); }

  bool fail(std::string_view why) {
    error_ = fmt::format("record {}: {}", record_no_, why);
    return false;
  }

 private:
  bool entry(std::string_view item, std::size_t base) {
    CtyPrefix prefix;
    // record passes only non-empty items, so front() is defined.
    if (item.front() == '=') {
      prefix.exact = true;
      item.remove_prefix(1);
    }
    // Everything from the first opener on is overrides: "=VP2EA(8)[11]{NA}" gives the exact text
    // VP2EA, then three bracketed values.
    const std::size_t end = item.find_first_of("([<{~");
    prefix.text = trim(item.substr(0, end));
    if (prefix.text.empty()) {
      return fail("empty prefix");
    }
    // This is a copy, not a reference, because intern may push into entities and move its
    // elements.
    CtyEntity entity = data_.entities[base];
    bool overridden = false;
    std::string_view rest = end == std::string_view::npos ? std::string_view{} : item.substr(end);
    while (!rest.empty()) {
      const char open = rest.front();
      // Any other character where an override should start maps to '\0', and the entry then fails.
      const char close = open == '(' ? ')' : open == '[' ? ']' : open == '<' ? '>' : open == '{' ? '}'
                       : open == '~' ? '~' : '\0';
      const std::size_t stop = close == '\0' ? std::string_view::npos : rest.find(close, 1);
      if (stop == std::string_view::npos) {
        return fail(fmt::format("bad override in {}", item));
      }
      const std::string_view value = rest.substr(1, stop - 1);
      // Values in (), [] and <> are stepped over without being read.
      if (open == '{') {
        if (trim(value).empty()) {
          return fail(fmt::format("empty continent in {}", item));
        }
        entity.continent = trim(value);
        overridden = true;
      } else if (open == '~') {
        const std::optional<double> offset = parse_finite_double(value);
        if (!offset) {
          return fail(fmt::format("bad time offset in {}", item));
        }
        entity.time_offset = *offset;
        overridden = true;
      }
      // For "(8)[11]" stop is 2, which leaves "[11]".
      rest.remove_prefix(stop + 1);
    }
    // An override that repeats the base values still yields base, because intern finds the same
    // key.
    prefix.entity = overridden ? intern(entity) : base;
    data_.prefixes.push_back(std::move(prefix));
    return true;
  }

  // try_emplace stores entities.size() as the new index, and the push_back that follows makes it
  // true; entities equal in all four values share one index.
  std::size_t intern(const CtyEntity& entity) {
    EntityKey key{entity.country, entity.continent, entity.time_offset, entity.primary_prefix};
    const auto [it, added] = index_.try_emplace(std::move(key), data_.entities.size());
    if (added) {
      data_.entities.push_back(entity);
    }
    return it->second;
  }

  std::string& error_;
  CtyData data_;
  std::map<EntityKey, std::size_t> index_;
  std::size_t record_no_ = 0;
};

// exact_calls compares call without regard to ASCII case and has an index on it; prefixes has no
// index.
constexpr const char* SCHEMA_SQL =
    "CREATE TABLE entities (id INTEGER PRIMARY KEY, country TEXT NOT NULL, continent TEXT NOT NULL, "
    "time_offset REAL NOT NULL, primary_prefix TEXT NOT NULL);"
    "CREATE TABLE prefixes (entity_id INTEGER NOT NULL REFERENCES entities(id), "
    "prefix TEXT NOT NULL);"
    "CREATE TABLE exact_calls (entity_id INTEGER NOT NULL REFERENCES entities(id), "
    "call TEXT NOT NULL COLLATE NOCASE);"
    "CREATE INDEX exact_calls_by_call ON exact_calls (call);";

// cty.dat counts hours west of Greenwich as positive; cty.db holds the usual UTC offset. The sign
// change is exact for any double; a zero stays +0, since -0 would be shown as "-0".
double utc_offset(double hours_west) { return hours_west == 0.0 ? 0.0 : -hours_west; }

}  // namespace

std::optional<CtyData> parse_cty_dat(std::string_view text, std::string& error) {
  Parser parser(error);
  std::size_t pos = 0;
  while (true) {
    // Blanks between records are skipped; text that ends in blanks stops the loop without opening
    // a record.
    pos = text.find_first_not_of(" \t\r\n", pos);
    if (pos == std::string_view::npos) {
      break;
    }
    parser.begin_record();
    const std::size_t end = text.find(';', pos);
    if (end == std::string_view::npos) {
      // Non-blank text after the last ';' is an unterminated record and fails the whole parse.
      parser.fail("no closing ';'");
      return std::nullopt;
    }
    if (!parser.record(text.substr(pos, end - pos))) {
      return std::nullopt;
    }
    pos = end + 1;
  }
  CtyData data = parser.take();
  // Every successful record adds an entity, so no entities means the text held no records.
  if (data.entities.empty()) {
    error = "no records";
    return std::nullopt;
  }
  return data;
}

bool write_cty_db(const CtyData& data, const std::filesystem::path& file, std::string& error) {
  // Build beside the target and rename, so a failed run never leaves half a database in place.
  const std::filesystem::path partial = file.string() + ".partial";
  std::error_code ec;
  // Removing any file at the .partial name makes OPEN_CREATE start from an empty database; ec
  // keeps a missing file from throwing.
  std::filesystem::remove(partial, ec);
  try {
    {
      SQLite::Database db(partial.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      db.exec(SCHEMA_SQL);
      // If any insert throws, the transaction is never committed and the partial file is removed
      // below.
      SQLite::Transaction transaction(db);
      SQLite::Statement entity(db, "INSERT INTO entities VALUES (?1, ?2, ?3, ?4, ?5)");
      for (std::size_t i = 0; i < data.entities.size(); ++i) {
        const CtyEntity& e = data.entities[i];
        // Ids are index + 1; the prefix loop shifts each entity index the same way.
        entity.bind(1, static_cast<std::int64_t>(i + 1));
        entity.bind(2, e.country);
        entity.bind(3, e.continent);
        entity.bind(4, utc_offset(e.time_offset));
        entity.bind(5, e.primary_prefix);
        entity.exec();
        // reset lets the statement be bound and run again for the next row.
        entity.reset();
      }
      SQLite::Statement prefix(db, "INSERT INTO prefixes VALUES (?1, ?2)");
      SQLite::Statement exact(db, "INSERT INTO exact_calls VALUES (?1, ?2)");
      for (const CtyPrefix& p : data.prefixes) {
        SQLite::Statement& insert = p.exact ? exact : prefix;
        insert.bind(1, static_cast<std::int64_t>(p.entity + 1));
        insert.bind(2, p.text);
        insert.exec();
        insert.reset();
      }
      transaction.commit();
    }
    // rename replaces an existing file; a throw from it is caught below like the others.
    std::filesystem::rename(partial, file);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    std::filesystem::remove(partial, ec);
    return false;
  }
}

}  // namespace rigpanel::logbook
