#pragma once
// Colours and design metrics of the MEMORY tab (points of the design canvas).
#include "ui/widgets/paint.h"

namespace rigpanel::ui::tabs::memory {

inline constexpr Color32 MEMORY_HOVER_OUTLINE = HIGHLIGHT;
inline constexpr Color32 MEMORY_HEADER_LINE = rgb(60, 60, 60);
inline constexpr float MEMORY_HEADER_LINE_WIDTH = 1.0f;
inline constexpr Color32 MEMORY_TITLE_SORTED = HIGHLIGHT;

inline constexpr float MEMORY_TOOLBAR_FONT_SIZE = 17.0f;  // toolbar and the "no data" label
inline constexpr float MEMORY_TABLE_FONT_SIZE = 14.0f;    // header and cells
inline constexpr float MEMORY_TOOLBAR_HEIGHT = 26.0f;
inline constexpr float MEMORY_TOOLBAR_SPACING = 6.0f;
inline constexpr float MEMORY_TOOLBAR_COLUMNS = 10.0f;
inline constexpr float MEMORY_SPACE_ABOVE_TOOLBAR = 5.0f;
inline constexpr float MEMORY_SPACE_BELOW_TOOLBAR = 10.0f;
inline constexpr float MEMORY_HEADER_HEIGHT = 30.0f;
inline constexpr float MEMORY_SPACE_BELOW_HEADER = 2.0f;
inline constexpr float MEMORY_ROW_HEIGHT = 24.0f;
inline constexpr float MEMORY_FREQ_WIDTH = 114.0f;
inline constexpr float MEMORY_MODE_WIDTH = 90.0f;
inline constexpr float MEMORY_CELL_PADDING = 20.0f;  // right of FREQ, left of MODE and NAME in the rows

}  // namespace rigpanel::ui::tabs::memory
