#pragma once
// The LOG tab's QSO form: what it keeps between frames, its layout, the lookups, NEW / UPDATE /
// SAVE, and the drawing of its four rows.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "logbook/log_store.h"
#include "logbook/qso_record.h"

struct ImFont;

namespace rigpanel::ui::tabs::log {

inline constexpr std::string_view CALL_REQUIRED = "CALL is required.";
inline constexpr std::string_view ERROR_SAVING = "Error saving.";

struct LogForm {
  std::string call;
  std::string rst_rcvd;
  std::string rst_sent;
  std::string name;
  std::string comment;
  std::string qso_datetime;  // UTC "%Y-%m-%d %H:%M:%S", set by NEW and UPDATE
  std::string mode;
  std::string freq;  // Hz, decimal digits
  std::string lookup_call;  // the key the lookups last ran for
  std::string country_info;
  std::string last_qso;
  std::string qso_count;
  std::string form_message;
  bool focus_call = false;  // NEW or UPDATE asked for the CALL field to take the keyboard
};

// Widths of the form, from the tab's width W.
struct FormLayout {
  float unit = 0.0f;   // (W - 54) / 10
  float left = 0.0f;   // the left block: 5 units + 24
  float call = 0.0f;   // the CALL, NAME and FREQ cells: the left block minus its fixed cells
  float value = 0.0f;  // COUNTRY, LAST QSO and QSOs COUNT: 3 units
};
// The CALL, NAME and FREQ cells are at least `frequency_width` wide, so a narrow tab still shows
// the whole frequency; the columns after them move right with them.
[[nodiscard]] FormLayout form_layout(float tab_width, float frequency_width = 0.0f);
// The widest frequency the panel tunes to, "75.000.000", in the form font.
[[nodiscard]] float widest_frequency_width(ImFont* form_font);

// Runs the lookups when the key of the call differs from the one they last ran for. The history
// needs the store; without it only the country is looked up. True when the key changed.
bool refresh_lookups(LogForm& form, logbook::LogStore* store, const std::filesystem::path& country_db);

// UPDATE: the UTC time, the mode and the frequency of the active VFO; focus to CALL.
void update_contact(LogForm& form, std::time_t now, std::uint32_t freq_hz, std::string_view mode);
// NEW: a fresh contact with reports 59, stamped as UPDATE does.
void new_contact(LogForm& form, std::time_t now, std::uint32_t freq_hz, std::string_view mode);

// The row SAVE stores for the form.
[[nodiscard]] logbook::NewQso contact_to_save(const LogForm& form);

enum class SaveOutcome : std::uint8_t { Saved, CallMissing, Failed };
// SAVE: stores the contact and empties the form, or says why not under the form. A failure (no
// store among them) keeps every field, so SAVE can be pressed again.
SaveOutcome save_contact(LogForm& form, logbook::LogStore* store);

enum class FormButton : std::uint8_t { None, New, Update, Save };

struct FormFonts {
  ImFont* form = nullptr;  // proportional, 17 pt
  ImFont* bold = nullptr;  // "Bold", 17 pt: the CALL field
};

// The form opens a frame at the cursor and draws its three rows and the buttons; the caller acts
// on the button pressed, then closes the form with the message under it, so SAVE's outcome shows
// in the same frame.
[[nodiscard]] FormButton draw_log_form(LogForm& form, const FormLayout& layout, const FormFonts& fonts);
void finish_log_form(const LogForm& form, const FormFonts& fonts, float tab_width);

}  // namespace rigpanel::ui::tabs::log
