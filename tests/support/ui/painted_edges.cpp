/*
 * Finds a fill's painted bounds in two passes over every vertex of the draw data: first the box of
 * vertices exactly in the fill colour within the search area, then the box of the matching fringe
 * colour around it, and finally the midpoint of the two boxes on each edge.
 */
#include "support/ui/painted_edges.h"

#include <algorithm>

#include "support/ui/harness.h"

namespace rigpanel::ui::test {
namespace {

constexpr float SLACK = 2.0f;  // more than a fringe reaches out, at a corner too

bool inside(ImVec2 p, const ItemRect& r, float grow) {
  return p.x >= r.min.x - grow && p.x <= r.max.x + grow && p.y >= r.min.y - grow && p.y <= r.max.y + grow;
}

void extend(std::optional<ItemRect>& box, ImVec2 p) {
  if (!box) {
    box = ItemRect{p, p};
    return;
  }
  box->min = ImVec2(std::min(box->min.x, p.x), std::min(box->min.y, p.y));
  box->max = ImVec2(std::max(box->max.x, p.x), std::max(box->max.y, p.y));
}

template <typename Visit>
void for_each_vertex(const ImDrawData* data, Visit visit) {
  if (data == nullptr) return;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) visit(v);
  }
}

// Opaque fills fade to their own colour at alpha 0; translucent ones to (0,0,0,0) (PremultipliedScope).
ImU32 fringe_of(Color32 c) { return c.a == 255 ? IM_COL32(c.r, c.g, c.b, 0) : IM_COL32(0, 0, 0, 0); }

float mid(float a, float b) { return (a + b) * 0.5f; }

}  // namespace

std::optional<ItemRect> painted_box(const ImDrawData* data, Color32 colour, ItemRect within) {
  const ImU32 solid_colour = packed(colour);
  std::optional<ItemRect> solid;
  for_each_vertex(data, [&](const ImDrawVert& v) {
    if (v.col == solid_colour && inside(v.pos, within, SLACK)) extend(solid, v.pos);
  });
  // No solid vertex means no fill of that colour there, so the fringe pass is skipped.
  if (!solid) return std::nullopt;

  const ImU32 fringe_colour = fringe_of(colour);
  std::optional<ItemRect> fringe;
  for_each_vertex(data, [&](const ImDrawVert& v) {
    // Fringe vertices are searched only near the solid box, so a fringe of the same colour
    // belonging to a shape elsewhere is not counted.
    if (v.col == fringe_colour && inside(v.pos, *solid, SLACK)) extend(fringe, v.pos);
  });
  if (!fringe) return solid;
  // Solid min x 10.5 and fringe min x 9.5 give a painted left edge at 10.0.
  return ItemRect{ImVec2(mid(solid->min.x, fringe->min.x), mid(solid->min.y, fringe->min.y)),
                  ImVec2(mid(solid->max.x, fringe->max.x), mid(solid->max.y, fringe->max.y))};
}

}  // namespace rigpanel::ui::test
