#pragma once
// Colours and design metrics of the right panel (points of the design canvas).
#include "ui/widgets/paint.h"

namespace rigpanel::ui {

// ---- Colours ----------------------------------------------------------------------------------
inline constexpr Color32 RING_OUTLINE = rgb(50, 50, 50);

// The dial's two outer arcs show what the tuning moves.
inline constexpr Color32 DIAL_ARC_ALERT = rgb(250, 40, 40);  // transmitting, or split
inline constexpr Color32 DIAL_ARC_VFO_B = rgb(40, 220, 80);
inline constexpr Color32 DIAL_ARC_VFO_A = rgb(30, 130, 250);
inline constexpr Color32 DIAL_FACE = rgb(20, 20, 22);
inline constexpr Color32 DIAL_FACE_RIM = rgb(40, 40, 40);
inline constexpr Color32 DIAL_TRACK = rgb(55, 55, 55);
inline constexpr Color32 DIAL_KNOB = rgb(30, 30, 34);
inline constexpr Color32 DIAL_KNOB_TOP = rgb(15, 15, 18);
inline constexpr Color32 DIAL_KNOB_RIM = rgb(35, 35, 35);
inline constexpr Color32 DIAL_MARKER = rgb(30, 130, 250);
inline constexpr Color32 DIAL_MARKER_HALO = {16, 84, 166, 102};  // premultiplied(30, 130, 250, 102)

// Fill of a switch (POWER, LOCK, TX/RX, TUNE) by its state.
[[nodiscard]] constexpr Color32 switch_fill(bool on) { return on ? SWITCH_ON : SWITCH_OFF; }
// Fill of a choice button (VFO, SPLIT, band, mode): lit while it is the selected one.
[[nodiscard]] constexpr Color32 choice_fill(bool selected) { return selected ? CONTROL_SELECTED : BUTTON_IDLE; }

// ---- Layout -----------------------------------------------------------------------------------
inline constexpr float PANEL_WHEEL_SCROLL = 40.0f;  // points per wheel notch over no control
inline constexpr float GROUP_HEADING_SPACE = 2.0f;
inline constexpr float ROW_SPACING_X = 6.0f;

inline constexpr float SMALL_BUTTON_HEIGHT = 28.0f;  // VFO, band and mode buttons
inline constexpr float STEP_ARROW_TEXT_SIZE = 14.0f;  // "<<" and ">>"

// Tuning area: four rows of half rings either side of the dial.
inline constexpr float TUNING_AREA_HEIGHT = 174.0f;
inline constexpr float RING_RADIUS = 96.0f;
inline constexpr float RING_COLUMN_INSET = 1.0f;
inline constexpr int RING_ROWS = 4;
inline constexpr float RING_ROW_TOP[RING_ROWS] = {2.0f, 46.0f, 90.0f, 134.0f};
inline constexpr float RING_ROW_HEIGHT = 38.0f;
inline constexpr int RING_EDGE_SEGMENTS = 20;
inline constexpr float RING_OUTLINE_WIDTH = 1.0f;
inline constexpr float RING_TEXT_DX = 10.0f;
inline constexpr float RING_TEXT_DY = 7.0f;

inline constexpr float DIAL_HOVER_SIZE = 170.0f;
inline constexpr float DIAL_FACE_RADIUS = 85.0f;
inline constexpr float DIAL_RIM_WIDTH = 1.0f;
inline constexpr float DIAL_ARC_RADIUS = 91.0f;
inline constexpr float DIAL_ARC_WIDTH = 3.0f;
inline constexpr int DIAL_ARC_SEGMENTS = 16;
inline constexpr float DIAL_ARC_SWEEP = 1.0345316f;
inline constexpr float DIAL_ARC_START_RIGHT = -0.5172658f;
inline constexpr float DIAL_ARC_START_LEFT = 2.624327f;
inline constexpr float DIAL_TRACK_RADIUS = 80.0f;
inline constexpr float DIAL_TRACK_WIDTH = 4.0f;
inline constexpr int DIAL_TRACK_SEGMENTS = 24;
inline constexpr float DIAL_TRACK_SWEEP = 0.7f * 3.14159265f;
inline constexpr float DIAL_TRACK_START_LEFT = 2.042035f;
inline constexpr float DIAL_TRACK_START_RIGHT = -1.0995574f;
inline constexpr float DIAL_KNOB_RADIUS = 75.0f;
inline constexpr float DIAL_KNOB_TOP_RADIUS = 69.0f;
inline constexpr float DIAL_MARKER_DISTANCE = 59.0f;
inline constexpr float DIAL_MARKER_RADIUS = 4.0f;
inline constexpr float DIAL_HALO_RADIUS = 7.0f;
inline constexpr float DIAL_HALO_WIDTH = 1.5f;
inline constexpr float DIAL_TURN_PER_NOTCH = 0.025f;  // radians

}  // namespace rigpanel::ui
