#pragma once
// Colours and design metrics of the LOG tab (points of the design canvas).
#include <array>
#include <cstddef>
#include <string_view>

#include "ui/tabs/log/cells.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui::tabs::log {

inline constexpr Color32 LOG_FORM_MESSAGE = rgb(200, 100, 100);
inline constexpr Color32 LOG_SEPARATOR = rgb(80, 80, 80);

// ---- Fonts and the tab's stack ----------------------------------------------------------------
inline constexpr float LOG_FORM_FONT_SIZE = 17.0f;   // the form, the pager row and the OK button
inline constexpr float LOG_TABLE_FONT_SIZE = 14.0f;  // header and lines
inline constexpr float LOG_INFO_FONT_SIZE = 16.0f;   // the information window's message
inline constexpr float LOG_SPACE_ABOVE_FORM = 10.0f;
inline constexpr float LOG_SPACE_ABOVE_SEPARATOR = 15.0f;  // the line between the form and the pager row
inline constexpr float LOG_SPACE_BELOW_SEPARATOR = 5.0f;
inline constexpr float LOG_SPACE_BELOW_PAGER = 10.0f;

// ---- QSO form ---------------------------------------------------------------------------------
// Its widths grow with the tab's width W in units of (W - LOG_FORM_WIDTH_INSET) / LOG_FORM_UNITS.
inline constexpr float LOG_FORM_WIDTH_INSET = 54.0f;
inline constexpr float LOG_FORM_UNITS = 10.0f;
inline constexpr float LOG_FORM_LEFT_UNITS = 5.0f;  // the left block: these units and LOG_FORM_LEFT_EXTRA
inline constexpr float LOG_FORM_LEFT_EXTRA = 24.0f;
inline constexpr float LOG_FORM_VALUE_UNITS = 3.0f;  // COUNTRY, LAST QSO and QSOs COUNT

inline constexpr float LOG_FORM_ROW_HEIGHT = 24.0f;
inline constexpr float LOG_FORM_ROW_SPACING = 6.0f;  // between the cells of a row
inline constexpr float LOG_FORM_ROW_GAP = 10.0f;     // below each row
inline constexpr float LOG_FORM_ROW_MIN_INSET = 10.0f;  // a row is at least the left block less this wide
inline constexpr float LOG_CAPTION_WIDTH = 120.0f;
inline constexpr float LOG_CAPTION_GAP = 24.0f;  // before a caption, on top of the row spacing
inline constexpr float LOG_SHORT_LABEL_WIDTH = 55.0f;
inline constexpr float LOG_LONG_LABEL_WIDTH = 95.0f;
inline constexpr float LOG_REPORT_WIDTH = 61.0f;
// COMMENT's field spans RECEIVED's and SENT's reports, SENT: and the gaps between them.
inline constexpr float LOG_COMMENT_FIELD_WIDTH =
    LOG_REPORT_WIDTH + LOG_SHORT_LABEL_WIDTH + LOG_REPORT_WIDTH + 2.0f * LOG_FORM_ROW_SPACING;
// The left block less the CALL field: the CALL row's other cells, the five spacings between its
// cells and the one before the caption's gap.
inline constexpr float LOG_CALL_ROW_FIXED_WIDTH = LOG_SHORT_LABEL_WIDTH + LOG_LONG_LABEL_WIDTH + LOG_REPORT_WIDTH +
                                                  LOG_SHORT_LABEL_WIDTH + LOG_REPORT_WIDTH +
                                                  6.0f * LOG_FORM_ROW_SPACING;
static_assert(LOG_CALL_ROW_FIXED_WIDTH == 363.0f);

inline constexpr float LOG_BUTTON_ROW_HEIGHT = 30.0f;  // NEW, UPDATE and SAVE
inline constexpr float LOG_BUTTON_GAP = 10.0f;
inline constexpr float LOG_FORM_FRAME_MARGIN = 6.0f;  // between the frame and what it holds
inline constexpr float LOG_FORM_FRAME_WIDTH_INSET = 13.0f;  // the frame is the tab's width less this, or wider
inline constexpr float LOG_FORM_MESSAGE_GAP = 5.0f;  // above the message under the form

// ---- Table ------------------------------------------------------------------------------------
struct LogColumn {
  std::string_view title;
  float width;  // COMMENT's is computed from the tab's width
  CellAlign align;
};
inline constexpr std::size_t LOG_COLUMN_COUNT = 13;
inline constexpr float LOG_COLUMN_GAP = 5.0f;
inline constexpr float LOG_COMMENT_MIN_WIDTH = 100.0f;

inline constexpr std::array<LogColumn, LOG_COLUMN_COUNT> LOG_COLUMNS{{
    {"DATE", 92.0f, CellAlign::Left},
    {"TIME", 50.0f, CellAlign::Left},
    {"CALL", 85.0f, CellAlign::Left},
    {"MODE", 50.0f, CellAlign::Right},
    {"BAND", 40.0f, CellAlign::Right},
    {"FREQ", 92.0f, CellAlign::Right},
    {"PWR", 36.0f, CellAlign::Right},
    {"RCV", 33.0f, CellAlign::Right},
    {"SNT", 34.0f, CellAlign::Right},
    {" ", 1.0f, CellAlign::Left},
    {"NAME", 91.0f, CellAlign::Left},
    {"COUNTRY", 123.0f, CellAlign::Left},
    {"COMMENT", LOG_COMMENT_MIN_WIDTH, CellAlign::Left},
}};

// Where the column titled `title` starts: the widths and gaps of the columns before it.
[[nodiscard]] constexpr float log_column_left(std::string_view title) {
  float x = 0.0f;
  for (const LogColumn& column : LOG_COLUMNS) {
    if (column.title == title) break;
    x += column.width + LOG_COLUMN_GAP;
  }
  return x;
}

// The twelve fixed widths and their gaps; COMMENT takes the rest of the tab.
inline constexpr float LOG_FIXED_COLUMNS_WIDTH = log_column_left("COMMENT");
static_assert(LOG_FIXED_COLUMNS_WIDTH == 787.0f);

inline constexpr float LOG_HEADER_HEIGHT = 30.0f;
inline constexpr float LOG_HEADER_LINE_WIDTH = 1.0f;  // the separator under the titles
inline constexpr float LOG_SPACE_BELOW_HEADER = 2.0f;
inline constexpr float LOG_LINE_HEIGHT = 24.0f;

// ---- Pager row --------------------------------------------------------------------------------
inline constexpr float LOG_PAGER_ROW_HEIGHT = 26.0f;
inline constexpr float LOG_PAGE_BUTTON_WIDTH = 40.0f;
// The page controls and export buttons take at most this much; the search box gets the rest, so
// it starts where the COUNTRY column does.
inline constexpr float LOG_SEARCH_AREA_INSET = log_column_left("COUNTRY");
static_assert(LOG_SEARCH_AREA_INSET == 659.0f);

// ---- Information window -----------------------------------------------------------------------
inline constexpr float LOG_INFO_WIDTH_SHARE = 0.5f;  // of the tab's width
inline constexpr float LOG_INFO_ASPECT_WIDTH = 16.0f;  // width : height, or taller for the button strip
inline constexpr float LOG_INFO_ASPECT_HEIGHT = 9.0f;
inline constexpr float LOG_INFO_BUTTON_STRIP_HEIGHT = 45.0f;
inline constexpr float LOG_INFO_BUTTON_INSET = 15.0f;  // OK's right edge from the window's

}  // namespace rigpanel::ui::tabs::log
