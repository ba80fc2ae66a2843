#pragma once
// The CONSOLE tab: the console channel's drain, the colour of a line, and the tab itself.
//
// The tab draws newest first, wrapped at the area's width. ImGui labels cannot be selected, so a
// click selects a whole line (highlighted) and Ctrl+C copies it to the clipboard. Only the lines that fall inside the
// visible part are laid out: the wrapped height of every line is measured once (again only when the
// width or the font changes), so a frame costs the same with 10 lines held as with 1000. Lines that
// arrive or leave do not move the lines in view, except at the top, where the newest show as they come.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/channel.h"
#include "ui/widgets/paint.h"

struct ImFont;

namespace rigpanel::ui {
class Fonts;
}

namespace rigpanel::ui::tabs::console {

inline constexpr std::size_t CONSOLE_LINE_LIMIT = 1000;

// The colour of the first tag found anywhere in the line: [ERROR], [WARN], [DEBUG], [TRACE], else white.
Color32 console_line_colour(std::string_view line);

// The wrapped heights of the held lines, oldest first, and the scroll position.
struct ConsoleView {
  float wrap_width = -1.0f;
  const ImFont* font = nullptr;
  float font_step = 0.0f;
  std::uint64_t seen = 0;        // console lines appended so far, when the heights were last brought up to date
  std::deque<float> heights;     // parallel to the held lines
  std::vector<float> tops;       // top of each drawn row, newest first, plus the total at the end
  bool tops_dirty = true;
  std::optional<std::uint64_t> selected;  // sequence number of the selected line (0 = first line ever)
  unsigned int area_id = 0;  // the ImGuiID of the scroll area, found again before it begins
  float scroll = 0.0f;       // its scroll offset, unrounded (ImGui keeps whole pixels)
};

// What the tab keeps between frames.
struct ConsoleState {
  std::deque<std::string> console_lines;  // newest at the back, at most CONSOLE_LINE_LIMIT
  std::uint64_t appended = 0;             // lines appended since start; tells the view what is new
  ConsoleView view;
};

// Takes every pending line (a closed channel reads as empty) and appends it at the back, dropping
// the oldest line whenever more than CONSOLE_LINE_LIMIT are held. Returns the number taken.
std::size_t drain_console(Receiver<std::string>& console_rx, ConsoleState& console);

struct RowRange {
  std::size_t first = 0;  // in drawing order: 0 is the newest line
  std::size_t end = 0;
};
// The rows that reach into [top, bottom) of the content, from the row tops of `view`.
RowRange visible_rows(const ConsoleView& view, float top, float bottom);

// Draws the tab into the remaining space.
void draw_console_tab(ConsoleState& console, const Fonts* fonts);

}  // namespace rigpanel::ui::tabs::console
