#pragma once
// Colours and design metrics of the SPECTRUM tab's scope view (points of the design canvas).
#include <array>

#include "ui/widgets/paint.h"

namespace rigpanel::ui {

inline constexpr Color32 SCOPE_BACKGROUND = rgb(10, 15, 25);
inline constexpr Color32 SCOPE_GRID = {88, 88, 88, 25};  // premultiplied(255, 255, 255, 25)
inline constexpr float SCOPE_GRID_WIDTH = 1.0f;
inline constexpr Color32 SCOPE_CENTRE_MARKER = rgb(240, 50, 50);
inline constexpr Color32 SCOPE_DB_LABEL = rgb(150, 150, 150);
inline constexpr Color32 SCOPE_SEPARATOR = rgb(80, 80, 80);
inline constexpr Color32 SCOPE_WATERFALL_TINT = WHITE;  // the texture shows its own colours
// Used when the settings' colour texts are no colour. The fill is straight (not premultiplied).
inline constexpr Color32 SCOPE_FILL_FALLBACK_STRAIGHT = {0, 255, 50, 60};
inline constexpr Color32 SCOPE_OUTLINE_FALLBACK = rgb(0, 255, 0);

inline constexpr int SCOPE_VERTICAL_DIVISIONS = 10;  // nine inner lines
inline constexpr int SCOPE_DB_DIVISIONS = 6;         // seven lines, the bottom one unlabelled
inline constexpr std::array<const char*, SCOPE_DB_DIVISIONS> SCOPE_DB_LABELS = {"-20", "-40", "-60",
                                                                                "-80", "-100", "-120"};
inline constexpr float SCOPE_DB_LABEL_SIZE = 11.0f;
inline constexpr float SCOPE_DB_LABEL_INSET_X = 5.0f;
inline constexpr float SCOPE_DB_LABEL_INSET_Y = 2.0f;

inline constexpr float SCOPE_OUTLINE_WIDTH = 1.5f;

// The centre marker: a downward triangle at the top edge, then a line to the bottom.
inline constexpr float SCOPE_MARKER_HALF_WIDTH = 6.0f;
inline constexpr float SCOPE_MARKER_TOP = 6.0f;
inline constexpr float SCOPE_MARKER_TIP = 14.0f;
inline constexpr float SCOPE_MARKER_LINE_WIDTH = 1.5f;

inline constexpr float SCOPE_SEPARATOR_HEIGHT = 2.0f;

}  // namespace rigpanel::ui
