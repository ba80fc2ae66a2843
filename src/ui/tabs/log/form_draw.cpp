// Drawing of the QSO form: the cell helpers, the three rows of fields and values, the buttons.
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "ui/tabs/log/cells.h"
#include "ui/tabs/log/form.h"
#include "ui/tabs/log/style.h"
#include "ui/tabs/log/text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/layout.h"
#include "ui/widgets/paint.h"
#include "ui/widgets/text.h"

namespace rigpanel::ui::tabs::log {
namespace {

constexpr std::string_view WIDEST_FREQUENCY = "75.000.000";  // the top of the tuning range

// Puts the next cell on the same line, exactly LOG_FORM_ROW_SPACING after the previous one,
// whatever the current ItemSpacing is.
void next_cell() { ImGui::SameLine(0.0f, LOG_FORM_ROW_SPACING); }

// Right-aligned in a fixed LOG_CAPTION_WIDTH box in the default text colour; unlike value, it is
// not noted as an item.
void caption(const char* text, ImFont* font) {
  draw_cell_text(text, ImVec2(LOG_CAPTION_WIDTH, LOG_FORM_ROW_HEIGHT), font, CellAlign::Right, std::nullopt);
}

// Left-aligned text in a width × row-height box, noted under `name` so it can be found by that
// name; a nullopt colour keeps the default text colour.
void value(std::string_view text, float width, ImFont* font, std::optional<Color32> colour, const char* name) {
  draw_cell_text(text, ImVec2(width, LOG_FORM_ROW_HEIGHT), font, CellAlign::Left, colour);
  note_item(name);
}

// A label is noted under its own text, e.g. "CALL:".
void label(const char* text, float width, ImFont* font) { value(text, width, font, std::nullopt, text); }

// A read-only value drawn in HIGHLIGHT.
void shown(std::string_view text, float width, ImFont* font, const char* name) {
  value(text, width, font, HIGHLIGHT, name);
}

// While the field is being edited ImGui owns its text, so upper-casing the bound string from
// outside would be undone: the buffer itself is upper-cased, keeping the cursor where it was.
int upper_case_buffer(ImGuiInputTextCallbackData* data) {
  const std::string_view text(data->Buf, static_cast<std::size_t>(data->BufTextLen));
  const std::string upper = to_upper(text);
  // ImGui calls this on every frame while the field is active, so an already upper-case buffer is
  // left untouched rather than rewritten each time.
  if (upper == text) return 0;
  // The new cursor offset is the length of the upper-cased text before the old cursor, so it
  // matches the rewritten buffer.
  const int cursor = static_cast<int>(to_upper(text.substr(0, static_cast<std::size_t>(data->CursorPos))).size());
  // The whole buffer is replaced, not just the changed characters.
  data->DeleteChars(0, data->BufTextLen);
  data->InsertChars(0, upper.data(), upper.data() + upper.size());
  // Any selection is collapsed onto the cursor.
  data->CursorPos = data->SelectionStart = data->SelectionEnd = cursor;
  return 0;
}

// A one-line field filling width x the row height; `id` keys the widget alone, so focus can be asked
// for by it.
void text_field(const char* id, std::string& text, float width, ImFont* font, bool upper_case = false) {
  ImGui::PushFont(font);
  // Vertical padding that makes the frame as high as the row: a 24-point row and a 17-point font
  // give 3.5 above and below; a font taller than the row gets 0.
  const float pad_y = std::max(0.0f, (LOG_FORM_ROW_HEIGHT - ImGui::GetFontSize()) * 0.5f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, pad_y));
  // At least one point wide, so a computed width of zero or less still gives a visible field.
  ImGui::SetNextItemWidth(std::max(1.0f, width));
  if (upper_case) {
    // CallbackAlways runs upper_case_buffer on every frame the field is active, not only when text
    // is typed.
    ImGui::InputText(id, &text, ImGuiInputTextFlags_CallbackAlways, upper_case_buffer);
  } else {
    ImGui::InputText(id, &text);
  }
  // Noted under item_name(id) less its first two characters.
  note_item(item_name(id).substr(2));
  // Pops in the reverse order of the pushes above.
  ImGui::PopStyleVar();
  ImGui::PopFont();
}

void begin_row(const FormLayout& layout) {
  // The row spacing becomes the horizontal item spacing until end_row pops it.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(LOG_FORM_ROW_SPACING, ImGui::GetStyle().ItemSpacing.y));
  ImGui::BeginGroup();
  // A zero-height spacer that sets the group's minimum width; for example, a left block of 500
  // gives at least 490.
  ImGui::Dummy(ImVec2(std::max(1.0f, layout.left - LOG_FORM_ROW_MIN_INSET), 0.0f));  // the row's minimum width
  // Takes back the vertical spacing the spacer added, so the row's first cell starts at the
  // group's top.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y);
}

void caption_cell(const char* text, const FormFonts& fonts) {
  // A caption sits further from the cell before it: 6 + 24 = 30 points.
  ImGui::SameLine(0.0f, LOG_FORM_ROW_SPACING + LOG_CAPTION_GAP);
  caption(text, fonts.form);
  // The value after the caption stays on the same line.
  next_cell();
}

void end_row() {
  // EndGroup comes before PopStyleVar, the reverse of begin_row's order.
  ImGui::EndGroup();
  ImGui::PopStyleVar();
  add_space(LOG_FORM_ROW_GAP);
}

void draw_call_row(LogForm& form, const FormLayout& layout, const FormFonts& fonts) {
  begin_row(layout);
  label("CALL:", LOG_SHORT_LABEL_WIDTH, fonts.form);
  next_cell();
  // The focus request is one-shot: it applies to the next item, the CALL field, and the flag is
  // cleared so later frames leave focus alone.
  if (form.focus_call) {
    ImGui::SetKeyboardFocusHere();
    form.focus_call = false;
  }
  // CALL is the only field drawn bold and upper-cased while it is being typed.
  text_field("##log_call_field", form.call, layout.call, fonts.bold, true);
  next_cell();
  label("RECEIVED:", LOG_LONG_LABEL_WIDTH, fonts.form);
  next_cell();
  text_field("##log_rst_rcvd", form.rst_rcvd, LOG_REPORT_WIDTH, fonts.form);
  next_cell();
  label("SENT:", LOG_SHORT_LABEL_WIDTH, fonts.form);
  next_cell();
  text_field("##log_rst_sent", form.rst_sent, LOG_REPORT_WIDTH, fonts.form);
  caption_cell("COUNTRY:", fonts);
  shown(form.country_info, layout.value, fonts.form, "log_country");
  end_row();
}

void draw_name_row(LogForm& form, const FormLayout& layout, const FormFonts& fonts) {
  begin_row(layout);
  label("NAME:", LOG_SHORT_LABEL_WIDTH, fonts.form);
  next_cell();
  text_field("##log_name", form.name, layout.call, fonts.form);
  next_cell();
  label("COMMENT:", LOG_LONG_LABEL_WIDTH, fonts.form);
  next_cell();
  text_field("##log_comment", form.comment, LOG_COMMENT_FIELD_WIDTH, fonts.form);
  caption_cell("LAST QSO:", fonts);
  shown(form.last_qso, layout.value, fonts.form, "log_last_qso");
  end_row();
}

// This row has no fields, so the form is only read here.
void draw_info_row(const LogForm& form, const FormLayout& layout, const FormFonts& fonts) {
  begin_row(layout);
  label("FREQ:", LOG_SHORT_LABEL_WIDTH, fonts.form);
  next_cell();
  // FREQ takes CALL's width, so both cells end at the same x.
  shown(frequency_text(form.freq), layout.call, fonts.form, "log_freq");
  next_cell();
  label("MODE:", LOG_LONG_LABEL_WIDTH, fonts.form);
  next_cell();
  shown(form.mode, LOG_REPORT_WIDTH, fonts.form, "log_mode");
  next_cell();
  label("UTC:", LOG_SHORT_LABEL_WIDTH, fonts.form);
  next_cell();
  shown(utc_time_text(form.qso_datetime), LOG_REPORT_WIDTH, fonts.form, "log_utc");
  caption_cell("QSOs COUNT:", fonts);
  shown(form.qso_count, layout.value, fonts.form, "log_qso_count");
  end_row();
}

bool form_button(const char* text) {
  const bool clicked = ImGui::Button(text);
  note_item(text);
  return clicked;
}

// NEW, UPDATE and SAVE in a region as wide as the left block, centred in its height.
FormButton draw_buttons(const FormLayout& layout, const FormFonts& fonts) {
  // If more than one button reports a click in the same frame, the later one wins.
  FormButton pressed = FormButton::None;
  ImGui::PushFont(fonts.form);
  const ImVec2 start = ImGui::GetCursorPos();
  // Vertically centres the buttons in the 30-point region; a frame taller than the region is not
  // moved up.
  ImGui::SetCursorPosY(start.y + std::max(0.0f, (LOG_BUTTON_ROW_HEIGHT - ImGui::GetFrameHeight()) * 0.5f));
  if (form_button("NEW")) pressed = FormButton::New;
  ImGui::SameLine(0.0f, LOG_BUTTON_GAP);
  if (form_button("UPDATE")) pressed = FormButton::Update;
  ImGui::SameLine(0.0f, LOG_BUTTON_GAP);
  if (form_button("SAVE")) pressed = FormButton::Save;
  // Back at the start, a spacer reserves left × 30, so what follows does not depend on the
  // buttons' own widths.
  ImGui::SetCursorPos(start);
  ImGui::Dummy(ImVec2(std::max(1.0f, layout.left), LOG_BUTTON_ROW_HEIGHT));
  ImGui::PopFont();
  return pressed;
}

}  // namespace

// Falls back to the current font; it returns 0 when there is none.
float widest_frequency_width(ImFont* form_font) {
  ImFont* font = form_font != nullptr ? form_font : ImGui::GetFont();
  if (font == nullptr) return 0.0f;
  // Whole points: ImGui floors a text field's width, and the FREQ cell must line up with CALL's.
  return std::ceil(font->CalcTextSizeA(font->FontSize * font->Scale, FLT_MAX, 0.0f, WIDEST_FREQUENCY.data(),
                                       WIDEST_FREQUENCY.data() + WIDEST_FREQUENCY.size())
                       .x);
}

// Opens the group that holds the whole form and leaves it open: finish_log_form must follow in the
// same frame to close it and draw the frame. The margin offset keeps the content inside that
// frame.
FormButton draw_log_form(LogForm& form, const FormLayout& layout, const FormFonts& fonts) {
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(origin.x + LOG_FORM_FRAME_MARGIN, origin.y + LOG_FORM_FRAME_MARGIN));
  ImGui::BeginGroup();
  draw_call_row(form, layout, fonts);
  draw_name_row(form, layout, fonts);
  draw_info_row(form, layout, fonts);
  return draw_buttons(layout, fonts);
}

void finish_log_form(const LogForm& form, const FormFonts& fonts, float tab_width) {
  // The message line is drawn only when there is a message, still inside the form's group.
  if (!form.form_message.empty()) {
    add_space(LOG_FORM_MESSAGE_GAP);
    ImGui::PushFont(fonts.form);
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(LOG_FORM_MESSAGE));
    ImGui::TextUnformatted(form.form_message.data(), form.form_message.data() + form.form_message.size());
    note_item("log_form_message");
    ImGui::PopStyleColor();
    ImGui::PopFont();
  }
  ImGui::EndGroup();
  // After EndGroup, the item rectangle is the whole group, so this is the bottom-right corner of
  // the form's content.
  const ImVec2 content_max = ImGui::GetItemRectMax();
  const ImVec2 origin(ImGui::GetItemRectMin().x - LOG_FORM_FRAME_MARGIN,
                      ImGui::GetItemRectMin().y - LOG_FORM_FRAME_MARGIN);
  // The frame is the tab's width less 13, or wider if the content needs it. For example, a
  // 1000-point tab with origin 0 ends at x = 987, unless the content reaches past 981.
  const ImVec2 frame_max(
      std::max(origin.x + tab_width - LOG_FORM_FRAME_WIDTH_INSET, content_max.x + LOG_FORM_FRAME_MARGIN),
      content_max.y + LOG_FORM_FRAME_MARGIN);
  ImGui::GetWindowDrawList()->AddRect(origin, frame_max, ImGui::GetColorU32(ImGuiCol_Border),
                                      ImGui::GetStyle().FrameRounding);
  // A spacer over the frame's area reserves it, so the next items start below the frame.
  ImGui::SetCursorScreenPos(origin);
  ImGui::Dummy(ImVec2(frame_max.x - origin.x, frame_max.y - origin.y));
}

}  // namespace rigpanel::ui::tabs::log
