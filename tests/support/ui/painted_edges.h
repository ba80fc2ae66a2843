#pragma once
// Where a filled shape is painted, from the last frame's vertices, independent of how wide the
// anti-aliasing fringe is on this CPU's rasteriser settings.
//
// ImGui paints an anti-aliased fill as solid vertices inset half a fringe and transparent vertices
// outset half a fringe; the painted edge lies midway between the two. A fill without a fringe (an
// unrounded rectangle) is painted exactly at its solid vertices.
#include <imgui.h>

#include <optional>

#include "ui/widgets/controls.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui::test {

// The painted box of the shapes filled exactly `colour` whose solid vertices lie inside `within`
// (grown by a point each way); none when nothing of that colour is painted there.
[[nodiscard]] std::optional<ItemRect> painted_box(const ImDrawData* data, Color32 colour, ItemRect within);

}  // namespace rigpanel::ui::test
