/*
 * Holds the QSO form's logic apart from drawing: the widths, from the tab's width; the country and
 * history lookups; NEW and UPDATE stamping; and turning the form into a stored row.
 * refresh_lookups keeps its last key in lookup_call, so it can run every frame and queries only
 * when the key changes. save_contact builds the row with contact_to_save and empties the fields
 * only after the store accepts the row.
 */
#include "ui/tabs/log/form.h"

#include <algorithm>
#include <string_view>

#include "logbook/bands.h"
#include "logbook/country_lookup.h"
#include "logbook/log_text.h"
#include "ui/tabs/log/style.h"
#include "ui/tabs/log/text.h"

namespace rigpanel::ui::tabs::log {
namespace {

constexpr std::string_view DEFAULT_REPORT = "59";

// A blank is a space or one of the characters from '\t' to '\r', the same set isspace uses in the
// C locale.
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The first two words of text, split at runs of blanks; a missing word is empty.
std::pair<std::string_view, std::string_view> first_two_words(std::string_view text) {
  // Each pass skips blanks, then takes the next run of non-blanks; once the text runs out, the
  // remaining words are empty. For example, "  a  b c" gives "a" and "b".
  std::string_view words[2];
  std::size_t at = 0;
  for (std::string_view& word : words) {
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t begin = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    word = text.substr(begin, at - begin);
  }
  return {words[0], words[1]};
}

std::string without(std::string_view text, char dropped) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != dropped) out.push_back(c);
  }
  return out;
}

}  // namespace

FormLayout form_layout(float tab_width, float frequency_width) {
  FormLayout layout;
  // With the header's figures, a tab width of 1054 gives a unit of (1054 - 54) / 10 = 100, a left
  // block of 524 and a value width of 300.
  layout.unit = (tab_width - LOG_FORM_WIDTH_INSET) / LOG_FORM_UNITS;
  layout.left = LOG_FORM_LEFT_UNITS * layout.unit + LOG_FORM_LEFT_EXTRA;
  layout.call = std::max(layout.left - LOG_CALL_ROW_FIXED_WIDTH, frequency_width);
  layout.value = LOG_FORM_VALUE_UNITS * layout.unit;
  return layout;
}

bool refresh_lookups(LogForm& form, logbook::LogStore* store, const std::filesystem::path& country_db) {
  std::string key = lookup_key(form.call);
  // When the key is the same as last time, nothing is cleared or queried.
  if (key == form.lookup_call) return false;
  form.lookup_call = std::move(key);
  // Old results are cleared first, so an empty key or a missing store leaves these fields empty
  // rather than stale.
  form.country_info.clear();
  form.last_qso.clear();
  form.qso_count.clear();
  if (form.lookup_call.empty()) return true;
  form.country_info = logbook::lookup_country(form.lookup_call, country_db);
  if (store != nullptr) {
    logbook::QsoHistory history = store->lookup_history(form.lookup_call);
    form.qso_count = std::move(history.qso_count);
    form.last_qso = std::move(history.last_qso);
  }
  return true;
}

void update_contact(LogForm& form, std::time_t now, std::uint32_t freq_hz, std::string_view mode) {
  form.qso_datetime = format_utc_datetime(now);
  form.mode = logbook_mode(mode);
  form.freq = std::to_string(freq_hz);
  form.focus_call = true;
}

void new_contact(LogForm& form, std::time_t now, std::uint32_t freq_hz, std::string_view mode) {
  form.call.clear();
  form.name.clear();
  form.comment.clear();
  form.rst_rcvd = DEFAULT_REPORT;
  form.rst_sent = DEFAULT_REPORT;
  update_contact(form, now, freq_hz, mode);
}

logbook::NewQso contact_to_save(const LogForm& form) {
  const auto [date, time] = first_two_words(form.qso_datetime);
  const std::string_view country_info = form.country_info;
  const std::optional<std::uint32_t> hz = logbook::parse_u32_plus(form.freq);

  logbook::NewQso qso;
  // Trimmed as well: a call saved with a stray blank would never match its own history lookup.
  qso.call = lookup_key(form.call);
  qso.mode = form.mode;
  qso.qso_date = without(date, '-');
  qso.time_on = without(time, ':');
  qso.rst_sent = form.rst_sent;
  qso.rst_rcvd = form.rst_rcvd;
  // A frequency that does not parse leaves the band empty.
  qso.band = hz ? std::string(logbook::freq_to_adif_band(*hz)) : std::string();
  qso.freq = form.freq;
  qso.comment = form.comment;
  qso.name = form.name;
  // Keeps the lookup text up to " (". When the text has no " (", find returns npos and the whole
  // text is kept.
  qso.country = std::string(country_info.substr(0, country_info.find(" (")));
  return qso;
}

SaveOutcome save_contact(LogForm& form, logbook::LogStore* store) {
  // A call of blanks alone would be stored empty once trimmed.
  if (lookup_key(form.call).empty()) {
    form.form_message = CALL_REQUIRED;
    return SaveOutcome::CallMissing;
  }
  // Without a logbook the contact cannot be stored either, and the operator must know it.
  if (store == nullptr || !store->insert_qso(contact_to_save(form))) {
    form.form_message = ERROR_SAVING;
    return SaveOutcome::Failed;
  }
  // Reached only after a successful insert. The lookup results are not touched here; the emptied
  // call changes the key at the next refresh.
  for (std::string* field : {&form.call, &form.rst_rcvd, &form.rst_sent, &form.name, &form.comment,
                             &form.qso_datetime, &form.mode, &form.freq}) {
    field->clear();
  }
  // The contact is stored: an earlier complaint no longer holds.
  form.form_message.clear();
  return SaveOutcome::Saved;
}

}  // namespace rigpanel::ui::tabs::log
