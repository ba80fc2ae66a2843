#pragma once
// Text fitted to a cell of the LOG and MEMORY tabs, cut short with "..." when it does not fit.
#include <imgui.h>

#include <string>
#include <string_view>

namespace rigpanel::ui {

// The width of text at `size` points of `font`.
[[nodiscard]] float text_width(ImFont* font, float size, std::string_view text);

// text when it fits max_width at `size` points of `font`, else its longest prefix (whole
// characters) that fits with "..." after it.
[[nodiscard]] std::string fit_with_ellipsis(std::string_view text, float max_width, ImFont* font, float size);

}  // namespace rigpanel::ui
