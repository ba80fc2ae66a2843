#pragma once
// Colours and design metrics (points) of the left panel and its audio displays.
#include "ui/widgets/paint.h"

namespace rigpanel::ui::left_panel_style {

// ---- Colours ----------------------------------------------------------------------------------
inline constexpr Color32 TITLE = HIGHLIGHT;
inline constexpr Color32 SCOPE_BUTTON_CHANGED = rgb(40, 140, 240);  // a scope setting off its first value
inline constexpr Color32 SCOPE_BUTTON_FIRST = rgb(60, 60, 65);
inline constexpr Color32 CLOCK_BUTTON = rgb(60, 60, 65);

inline constexpr Color32 SMETER_LOW = WHITE;              // the scale up to S9
inline constexpr Color32 SMETER_HIGH = rgb(40, 140, 240);  // the scale above S9, and the readout box
inline constexpr Color32 SMETER_PLAIN_TICK_LOW = rgb(180, 180, 180);
inline constexpr Color32 SMETER_NEEDLE = rgb(255, 0, 0);

inline constexpr Color32 CLOCK_CAPTION = rgb(180, 180, 180);
inline constexpr Color32 CLOCK_LOCAL_TIME = rgb(100, 200, 255);
inline constexpr Color32 CLOCK_UTC_TIME = HIGHLIGHT;

inline constexpr Color32 AF_BACKGROUND = rgb(15, 15, 18);
inline constexpr Color32 AF_GRID = {96, 96, 96, 30};  // premultiplied(255, 255, 255, 30)
inline constexpr Color32 AF_TRACE = rgb(40, 200, 100);
inline constexpr Color32 AF_SPECTRUM_FILL = {40, 140, 240, 100};  // stored premultiplied as given
inline constexpr Color32 AF_SPECTRUM_LINE = rgb(100, 200, 255);
inline constexpr Color32 AF_BASE_LINE = rgb(100, 100, 100);
inline constexpr Color32 AF_AXIS_TEXT = rgb(180, 180, 180);

// ---- Text sizes -------------------------------------------------------------------------------
inline constexpr float TITLE_SIZE = 36.0f;
inline constexpr float SUBTITLE_SIZE = 18.0f;
inline constexpr float SMETER_LABEL_SIZE = 14.0f;
inline constexpr float SMETER_CORNER_SIZE = 16.0f;
inline constexpr float SMETER_READOUT_SIZE = 16.0f;
inline constexpr float CLOCK_CAPTION_SIZE = 14.0f;
inline constexpr float CLOCK_DATE_SIZE = 12.0f;
inline constexpr float CLOCK_TIME_SIZE = 16.0f;
inline constexpr float AF_AXIS_SIZE = 12.0f;

// ---- Panel layout -----------------------------------------------------------------------------
inline constexpr float SMETER_HEADING_SPACE = 2.0f;
inline constexpr float TX_HEADING_SPACE = 10.0f;
inline constexpr float CLOCK_HEADING_SPACE = 5.0f;
inline constexpr float CLOCK_BUTTONS_SPACE = 2.0f;
inline constexpr float CLOCK_BUTTON_MIN_WIDTH = 80.0f;
inline constexpr float CLOCK_BUTTON_MIN_HEIGHT = 24.0f;
inline constexpr float CONTROL_GAP = 2.0f;     // between a control label and its button
inline constexpr float TIME_LEVEL_GAP = 8.0f;  // between the TIME label and the level button
inline constexpr float ATT_GAP = 5.0f;         // between the ATT label and its button

// ---- S-meter (angles in degrees, y down: 270 points straight up) ----------------------------
inline constexpr float SMETER_HEIGHT = 130.0f;
inline constexpr float SMETER_CENTRE_DROP = 440.0f;  // the scale's centre below the area's top
inline constexpr float SMETER_ARC_RADIUS = 400.0f;
inline constexpr float SMETER_INNER_ARC_RADIUS = 392.0f;
inline constexpr float SMETER_ARC_WIDTH = 6.0f;
inline constexpr float SMETER_INNER_ARC_WIDTH = 1.5f;
inline constexpr int SMETER_ARC_POINTS = 31;
inline constexpr float SMETER_PLAIN_TICK_END = 404.0f;
inline constexpr float SMETER_PLAIN_TICK_WIDTH = 1.5f;
inline constexpr float SMETER_LABEL_TICK_END = 408.0f;
inline constexpr float SMETER_LABEL_TICK_WIDTH = 2.0f;
inline constexpr float SMETER_LABEL_RADIUS = 420.0f;
inline constexpr float SMETER_NEEDLE_START = 355.0f;
inline constexpr float SMETER_NEEDLE_END = 405.0f;
inline constexpr float SMETER_NEEDLE_WIDTH = 2.5f;
inline constexpr float SMETER_CORNER_INSET_X = 25.0f;
inline constexpr float SMETER_CORNER_INSET_Y = 15.0f;
inline constexpr float SMETER_READOUT_WIDTH = 45.0f;
inline constexpr float SMETER_READOUT_HEIGHT = 22.0f;
inline constexpr float SMETER_READOUT_RISE = 15.0f;  // the readout's centre above the area's bottom
inline constexpr float SMETER_READOUT_ROUNDING = 4.0f;

// ---- Audio displays ---------------------------------------------------------------------------
inline constexpr float AF_SCOPE_HEIGHT = 81.0f;
inline constexpr float AF_FFT_HEIGHT = 212.0f;
inline constexpr float AF_AXIS_SPACE = 2.0f;
inline constexpr float AF_AXIS_HEIGHT = 12.0f;
inline constexpr float AF_ROUNDING = 2.0f;
inline constexpr float AF_GRID_WIDTH = 1.0f;
inline constexpr float AF_TRACE_WIDTH = 1.0f;
inline constexpr float AF_SPECTRUM_BAND = 60.0f;   // the spectrum's share at the top of the FFT box
inline constexpr float AF_IMAGE_OFFSET = 61.0f;    // the waterfall image's top below the box's top
inline constexpr float AF_SPECTRUM_LINE_WIDTH = 1.5f;
inline constexpr float AF_BASE_LINE_WIDTH = 1.0f;

}  // namespace rigpanel::ui::left_panel_style
