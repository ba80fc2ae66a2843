#include "ui/tabs/console/tab.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/tabs/console/style.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/imgui_access.h"

namespace rigpanel::ui::tabs::console {
namespace {

struct ColourRule {
  std::string_view tag;
  Color32 colour;
};
// First match wins, so a line that quotes "[ERROR]" anywhere is red whatever its own level.
constexpr ColourRule CONSOLE_COLOURS[] = {
    {"[ERROR]", CONSOLE_ERROR},
    {"[WARN]", CONSOLE_WARN},
    {"[DEBUG]", CONSOLE_DEBUG},
    {"[TRACE]", CONSOLE_TRACE},
};

float wrapped_height(const std::string& line, float wrap_width) {
  return ImGui::CalcTextSize(line.data(), line.data() + line.size(), false, wrap_width).y;
}

// Brings the measured heights up to date with the held lines: only the new lines are measured,
// unless the width or the font changed.
void sync_heights(ConsoleView& view, const std::deque<std::string>& lines, std::uint64_t appended,
                  float wrap_width, const ImFont* font, float font_step) {
  const std::uint64_t fresh = appended - view.seen;
  const bool remeasure = wrap_width != view.wrap_width || font != view.font || font_step != view.font_step ||
                         fresh >= lines.size() || view.heights.size() + fresh < lines.size();
  if (!remeasure && fresh == 0) return;
  if (remeasure) {
    view.heights.clear();
    for (const std::string& line : lines) view.heights.push_back(wrapped_height(line, wrap_width));
  } else {
    // The newest `fresh` lines are new; as many of the oldest as the cap pushed out are gone.
    std::size_t dropped = view.heights.size() + fresh - lines.size();
    view.heights.erase(view.heights.begin(), view.heights.begin() + static_cast<std::ptrdiff_t>(dropped));
    for (std::size_t i = lines.size() - fresh; i < lines.size(); ++i) {
      view.heights.push_back(wrapped_height(lines[i], wrap_width));
    }
  }
  view.wrap_width = wrap_width;
  view.font = font;
  view.font_step = font_step;
  view.seen = appended;
  view.tops_dirty = true;
}

// Row tops in drawing order (newest first) and the total height at the end.
void sync_tops(ConsoleView& view, float spacing) {
  if (!view.tops_dirty && view.tops.size() == view.heights.size() + 1) return;
  view.tops.assign(view.heights.size() + 1, 0.0f);
  for (std::size_t k = 0; k < view.heights.size(); ++k) {
    view.tops[k + 1] = view.tops[k] + view.heights[view.heights.size() - 1 - k] + spacing;
  }
  view.tops_dirty = false;
}

float content_height(const ConsoleView& view, float spacing) {
  return view.heights.empty() ? 0.0f : view.tops.back() - spacing;
}

// New lines go in at the top and the oldest leave at the bottom, while the scroll offset counts from
// the top. Before the area begins, its offset moves down by the height of the new rows, so the rows
// in view stay where they are; at the top the newest lines show as they come. At the end the moved
// offset passes the end by what the cap dropped, and ImGui's clamp keeps it at the end; when none of
// the old rows is left, the nearest to them is the oldest held, at the end too. The new lines are
// measured at the last frame's width; the area remeasures if the width changed.
void keep_in_view(ConsoleView& view, const std::deque<std::string>& lines, std::uint64_t appended,
                  float font_step, float spacing) {
  if (!window_exists(view.area_id)) return;
  const std::uint64_t fresh = appended - view.seen;
  sync_heights(view, lines, appended, view.wrap_width, ImGui::GetFont(), font_step);
  sync_tops(view, spacing);
  // The new height now, or ImGui would clamp the offset to last frame's.
  ImGui::SetNextWindowContentSize(ImVec2(0.0f, content_height(view, spacing)));

  // At the top (also when everything fits) nothing moves.
  const std::size_t above = static_cast<std::size_t>(std::min<std::uint64_t>(fresh, view.heights.size()));
  const float shift = view.scroll > 0.0f ? view.tops[above] : 0.0f;
  if (shift == 0.0f) return;
  view.scroll += shift;
  // A wheel turn since last frame was made on the rows as they were, and moves with them.
  if (!shift_scroll_target(view.area_id, shift)) set_next_window_scroll_y(view.scroll);
}

// Ctrl+C while the console has focus copies the selected line, if it is still held.
void copy_selection(const ConsoleView& view, const std::deque<std::string>& lines, std::uint64_t first_sequence) {
  if (!view.selected || *view.selected < first_sequence || *view.selected - first_sequence >= lines.size()) return;
  const ImGuiIO& io = ImGui::GetIO();
  if (!ImGui::IsWindowFocused() || !io.KeyCtrl || !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_C), false)) return;
  ImGui::SetClipboardText(lines[*view.selected - first_sequence].c_str());
}

}  // namespace

std::size_t drain_console(Receiver<std::string>& console_rx, ConsoleState& console) {
  std::deque<std::string>& lines = console.console_lines;
  std::size_t taken = 0;
  while (std::optional<std::string> line = console_rx.try_recv()) {
    lines.push_back(std::move(*line));
    if (lines.size() > CONSOLE_LINE_LIMIT) lines.pop_front();
    ++taken;
  }
  console.appended += taken;
  return taken;
}

Color32 console_line_colour(std::string_view line) {
  for (const ColourRule& rule : CONSOLE_COLOURS) {
    if (line.find(rule.tag) != std::string_view::npos) return rule.colour;
  }
  return CONSOLE_OTHER;
}

RowRange visible_rows(const ConsoleView& view, float top, float bottom) {
  if (view.tops.size() < 2) return {};
  const std::size_t n = view.tops.size() - 1;
  // The last row whose top is at or above `top` is the first one seen.
  auto after = std::upper_bound(view.tops.begin(), view.tops.begin() + static_cast<std::ptrdiff_t>(n), top);
  RowRange range;
  range.first = after == view.tops.begin() ? 0 : static_cast<std::size_t>(after - view.tops.begin()) - 1;
  range.end = range.first;
  while (range.end < n && view.tops[range.end] < bottom) ++range.end;
  return range;
}

void draw_console_tab(ConsoleState& console, const Fonts* fonts) {
  ConsoleView& view = console.view;
  const std::deque<std::string>& lines = console.console_lines;
  const std::uint64_t appended = console.appended;
  // The font goes on before the area begins: keep_in_view measures the new lines with it.
  ImFont* mono = fonts ? fonts->get(FontFamily::Monospace, BODY_TEXT_SIZE) : nullptr;
  if (mono) ImGui::PushFont(mono);
  const float font_step = fonts ? fonts->scale_step() : 0.0f;
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  keep_in_view(view, lines, appended, font_step, spacing);
  ImGui::BeginChild("##console", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_None);
  ImGui::PushTextWrapPos(0.0f);
  view.area_id = current_window_id();
  // ImGui keeps whole pixels; the view keeps its fraction unless the operator scrolled or the area clamped.
  if (ImGui::GetScrollY() != std::floor(view.scroll)) view.scroll = ImGui::GetScrollY();

  const float wrap_width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
  sync_heights(view, lines, appended, wrap_width, ImGui::GetFont(), font_step);
  sync_tops(view, spacing);

  const std::size_t n = lines.size();
  if (n > 0) {
    const float origin = ImGui::GetCursorPosY();
    RowRange rows = visible_rows(view, ImGui::GetScrollY() - origin,
                                 ImGui::GetScrollY() - origin + ImGui::GetWindowHeight());
    const std::uint64_t first_sequence = appended - n;
    for (std::size_t k = rows.first; k < rows.end; ++k) {
      const std::size_t index = n - 1 - k;
      const std::string& line = lines[index];
      const std::uint64_t sequence = first_sequence + index;
      ImGui::SetCursorPosY(origin + view.tops[k]);
      if (view.selected == sequence) {
        ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + wrap_width, at.y + view.heights[index]),
                                                  ImGui::GetColorU32(ImGuiCol_TextSelectedBg));
      }
      ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(console_line_colour(line)));
      // Console lines carry outside text (radio answers, paths): never a format string.
      ImGui::TextUnformatted(line.data(), line.data() + line.size());
      ImGui::PopStyleColor();
      if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        view.selected = view.selected == sequence ? std::nullopt : std::optional(sequence);
      }
    }
    copy_selection(view, lines, first_sequence);
    // Extend the scroll range to the full history.
    ImGui::SetCursorPosY(origin + content_height(view, spacing));
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
  }

  ImGui::PopTextWrapPos();
  ImGui::EndChild();
  if (mono) ImGui::PopFont();
}

}  // namespace rigpanel::ui::tabs::console
