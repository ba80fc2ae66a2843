#pragma once
// Text cells of the LOG and MEMORY tabs: a fixed rectangle with its text aligned left or right,
// centred in the height and cut short with "..." when it does not fit.
#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>

#include "ui/widgets/paint.h"

namespace rigpanel::ui::tabs::log {

enum class CellAlign : std::uint8_t { Left, Right };

// text when it fits max_width at `size` points of `font`, else its longest prefix (whole
// characters) that fits with "..." after it.
[[nodiscard]] std::string fit_with_ellipsis(std::string_view text, float max_width, ImFont* font, float size);

// Paints text into the cell at min; reserves nothing.
void paint_cell_text(ImDrawList* list, ImVec2 min, ImVec2 size, std::string_view text, ImFont* font,
                     CellAlign align, ImU32 colour);

// Moves the cursor down by exactly dy (a Dummy would add the item spacing on top).
void add_vertical_space(float dy);

// Reserves size at the cursor and paints text into it, in colour or else the theme's text colour.
void draw_cell_text(std::string_view text, ImVec2 size, ImFont* font, CellAlign align,
                    std::optional<Color32> colour);

}  // namespace rigpanel::ui::tabs::log
