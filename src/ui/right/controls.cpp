// The right panel's own pieces of ImGui mechanics: the group with its heading, the panel's plain
// buttons, the half-ring buttons and hover-only areas at fixed rectangles.
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/right/groups.h"
#include "ui/right/style.h"
#include "ui/widgets/group_frame.h"
#include "ui/widgets/imgui_access.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {
namespace {

// Through the style's alpha, so an enclosing BeginDisabled fades it.
ImU32 styled(Color32 c) { return ImGui::GetColorU32(to_imgui(c)); }

void text_centred_at(ImDrawList* list, ImFont* font, ImVec2 at, ImU32 colour, std::string_view text) {
  const ImVec2 extent = font->CalcTextSizeA(LABEL_TEXT_SIZE, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
  const ImVec2 pos(std::floor(at.x - extent.x * 0.5f + 0.5f), std::floor(at.y - extent.y * 0.5f + 0.5f));
  list->AddText(font, LABEL_TEXT_SIZE, pos, colour, text.data(), text.data() + text.size());
  ImGui::LogText("%.*s\n", static_cast<int>(text.size()), text.data());
}

// The outline of a half ring: the outer corners, then the inner side bottom to top along the circle.
std::array<ImVec2, RING_EDGE_SEGMENTS + 3> half_ring_outline(const ItemRect& rect, bool left_half, ImVec2 centre,
                                                            float radius) {
  std::array<ImVec2, RING_EDGE_SEGMENTS + 3> points{};
  const float outer = left_half ? rect.min.x : rect.max.x;
  points[0] = ImVec2(outer, rect.min.y);
  points[1] = ImVec2(outer, rect.max.y);
  const float height = rect.max.y - rect.min.y;
  for (int k = 0; k <= RING_EDGE_SEGMENTS; ++k) {
    const float y = rect.max.y - float(k) * height / float(RING_EDGE_SEGMENTS);
    const float dy = y - centre.y;
    float x = left_half ? rect.max.x : rect.min.x;
    if (radius > std::fabs(dy)) {
      const float reach = std::sqrt(radius * radius - dy * dy);
      x = left_half ? std::min(centre.x - reach, rect.max.x) : std::max(centre.x + reach, rect.min.x);
    }
    points[static_cast<std::size_t>(k) + 2] = ImVec2(x, y);
  }
  return points;
}

}  // namespace

bool half_ring_contains(const ItemRect& rect, bool left_half, ImVec2 centre, float radius, ImVec2 p) {
  if (p.y < rect.min.y || p.y > rect.max.y) return false;
  // The same strips the fill paints: the inner side runs straight between the outline's vertices.
  const auto outline = half_ring_outline(rect, left_half, centre, radius);
  for (std::size_t k = 2; k + 1 < outline.size(); ++k) {
    const ImVec2 lower = outline[k];
    const ImVec2 upper = outline[k + 1];
    if (p.y > lower.y || p.y < upper.y) continue;
    const float t = lower.y > upper.y ? (lower.y - p.y) / (lower.y - upper.y) : 0.0f;
    const float inner = lower.x + t * (upper.x - lower.x);
    return left_half ? p.x >= rect.min.x && p.x <= inner : p.x <= rect.max.x && p.x >= inner;
  }
  return false;
}

void draw_group(const char* heading, const PanelFrame& pf, const std::function<void(float)>& contents) {
  ImGui::PushID(heading);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ROW_SPACING_X, GROUP_ITEM_SPACING));
  {
    const GroupFrame frame(GroupBottom::LastRow);
    draw_group_heading(heading, pf.fonts, pf.accent);
    add_space(GROUP_HEADING_SPACE);
    contents(frame.inner_width());
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
}

bool draw_panel_button(const char* label, ImVec2 size, Color32 fill, float text_size, float rounding,
                       const PanelFrame& pf) {
  ImGui::PushFont(font_or_current(pf.fonts, FontFamily::Proportional, text_size));
  const PinnedButtonFill pinned(fill);
  ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(PANEL_TEXT));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, rounding);
  const bool pressed = ImGui::Button(label, clamp_size(size));
  note_item(item_name(label));
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
  ImGui::PopFont();
  return primary_click(pressed, pf.input);
}

ButtonResponse draw_concentric_button(const ItemRect& rect, bool left_half, const char* id_label, ImVec2 centre,
                                      float radius, std::string_view text, const PanelFrame& pf) {
  ImGui::PushID(id_label);
  const ImGuiID id = ImGui::GetID(text.data(), text.data() + text.size());
  ImGui::PopID();

  ButtonResponse r;
  r.min = rect.min;
  r.max = rect.max;
  const ImVec2 bb_max(std::max(rect.max.x, rect.min.x + 1.0f), std::max(rect.max.y, rect.min.y + 1.0f));
  if (!add_item(rect.min, bb_max, id)) return r;  // clipped away
  const bool pressed = button_behavior(rect.min, bb_max, id, r.hovered, r.held,
                                       ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
  read_gestures(r, pressed, pf.input);

  ImDrawList* list = ImGui::GetWindowDrawList();
  const auto outline = half_ring_outline(rect, left_half, centre, radius);
  const ImU32 fill = styled(painted_button_fill(r.hovered, r.held));
  // The shape is concave; it is filled as trapezoid strips between the outer side and the circle,
  // without the anti-aliased fringe that would show at the seams.
  const ImDrawListFlags saved_flags = list->Flags;
  list->Flags &= ~ImDrawListFlags_AntiAliasedFill;
  for (std::size_t k = 2; k + 1 < outline.size(); ++k) {
    const ImVec2 strip[4] = {ImVec2(outline[0].x, outline[k].y), outline[k], outline[k + 1],
                             ImVec2(outline[0].x, outline[k + 1].y)};
    list->AddConvexPolyFilled(strip, 4, fill);
  }
  list->Flags = saved_flags;
  list->AddPolyline(outline.data(), static_cast<int>(outline.size()), styled(RING_OUTLINE), ImDrawFlags_Closed,
                    RING_OUTLINE_WIDTH);
  // Its focus frame follows the painted shape, which the dial face would cover in part.
  paint_focus_outline(outline.data(), static_cast<int>(outline.size()));

  ImFont* font = label_font(pf.fonts);
  const float x = (rect.min.x + rect.max.x) * 0.5f + (left_half ? -RING_TEXT_DX : RING_TEXT_DX);
  const float y = (rect.min.y + rect.max.y) * 0.5f;
  text_centred_at(list, font, ImVec2(x, y - RING_TEXT_DY), styled(PANEL_TEXT), id_label);
  text_centred_at(list, font, ImVec2(x, y + RING_TEXT_DY), styled(pf.accent), text);
  return r;
}

bool sense_hover(const char* id, const ItemRect& rect, bool owns_pointer) {
  const ImGuiID item = ImGui::GetID(id);
  // A claimed hover keeps every later item under the pointer from taking it; nothing to do from the
  // keyboard here, so the focus passes it by.
  return add_item(rect.min, rect.max, item, false) && owns_pointer && item_hoverable(rect.min, rect.max, item);
}

}  // namespace rigpanel::ui
