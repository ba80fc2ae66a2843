#pragma once
// Text cells of the LOG tab: a fixed rectangle with its text aligned left or right, centred in the
// height and cut short with "..." when it does not fit.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/widgets/paint.h"

namespace rigpanel::ui::tabs::log {

enum class CellAlign : std::uint8_t { Left, Right };

// Paints text into the cell at min; reserves nothing.
void paint_cell_text(ImDrawList* list, ImVec2 min, ImVec2 size, std::string_view text, ImFont* font,
                     CellAlign align, ImU32 colour);

// Reserves size at the cursor and paints text into it, in colour or else the theme's text colour.
void draw_cell_text(std::string_view text, ImVec2 size, ImFont* font, CellAlign align,
                    std::optional<Color32> colour);

}  // namespace rigpanel::ui::tabs::log
