#pragma once
// The panel's colours and design metrics by role, the colour maths, and the painter that puts
// premultiplied colours on an ImDrawList.
//
// Colours are 8-bit sRGB with premultiplied alpha (Color32). Opaque colours read the same either
// way; a translucent one is made from straight values with premultiplied() and darkened with darken(),
// both in linear light. ImGui's OpenGL3 backend blends straight alpha (SRC_ALPHA, ONE_MINUS_SRC_ALPHA),
// which cannot show a premultiplied colour whose channels exceed its alpha (the scope grid,
// (88,88,88,25)); Painter draws every translucent shape inside a PremultipliedScope, which switches
// the blend to (ONE, ONE_MINUS_SRC_ALPHA) with a draw-list callback and back afterwards.
// Sizes are points of the 1704 x 1000 design canvas; ImGui's units are those points.
#include <imgui.h>

#include <cstdint>
#include <string_view>

namespace rigpanel::ui {

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  bool operator==(const Color32&) const = default;
};

constexpr Color32 rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

// sRGB byte to linear light 0..1, and back (clamped, halves upward).
[[nodiscard]] float srgb_to_linear(std::uint8_t s);
[[nodiscard]] std::uint8_t linear_to_srgb(float l);

// A straight sRGB colour with alpha, premultiplied in linear light: white at alpha 25 is (88,88,88,25).
[[nodiscard]] Color32 premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
// All four premultiplied channels times k, the colour channels in linear light: an opaque fill
// darkened by 0.6 gets alpha 153.
[[nodiscard]] Color32 darken(Color32 c, float k);

// ImGui's packed form for its own straight-alpha paths (style colours, text). Exact for opaque
// colours; a translucent one gets the nearest straight colour.
[[nodiscard]] ImU32 to_imgui(Color32 c);

// ---- Colours by role ------------------------------------------------------------------------
inline constexpr Color32 WHITE = rgb(255, 255, 255);
inline constexpr Color32 HIGHLIGHT = rgb(255, 140, 0);  // the panel's highlight (the title, TRACE lines)

// Window layout
inline constexpr Color32 SIDE_PANEL_FILL = rgb(20, 20, 22);
inline constexpr Color32 CENTRAL_FILL = rgb(15, 15, 18);
inline constexpr Color32 ACCENT = rgb(90, 150, 210);  // group headings of both side panels
inline constexpr Color32 TAB_SEPARATOR = rgb(40, 40, 40);

// Side-panel groups
inline constexpr Color32 GROUP_FILL = rgb(26, 26, 28);

// Side-panel controls
inline constexpr Color32 CONTROL_SELECTED = rgb(30, 100, 200);  // a selected or active choice
inline constexpr Color32 BUTTON_IDLE = rgb(35, 35, 38);
inline constexpr Color32 BUTTON_HOVERED = rgb(45, 45, 48);  // a painted button under the pointer
inline constexpr Color32 BUTTON_PRESSED = rgb(20, 20, 22);
inline constexpr Color32 PANEL_TEXT = WHITE;  // labels on buttons
// Fill of a painted button in the plain colours (value buttons, half rings, quick memories) by its state.
[[nodiscard]] constexpr Color32 painted_button_fill(bool hovered, bool held) {
  if (held) return BUTTON_PRESSED;
  return hovered ? BUTTON_HOVERED : BUTTON_IDLE;
}
inline constexpr Color32 SWITCH_ON = rgb(180, 50, 50);  // POWER, LOCK, TX, TUNE
inline constexpr Color32 SWITCH_OFF = rgb(40, 140, 60);

// Level row
inline constexpr Color32 LEVEL_RAIL = rgb(50, 50, 50);  // the rail, and the handle at rest
inline constexpr Color32 LEVEL_HANDLE_OUTLINE = rgb(220, 220, 220);
inline constexpr Color32 LEVEL_HANDLE_OUTLINE_ACTIVE = WHITE;
inline constexpr Color32 LEVEL_FILL = rgb(30, 130, 250);  // the rail left of the handle

// Horizontal meter
inline constexpr Color32 METER_TRACK = rgb(30, 30, 33);
inline constexpr Color32 METER_FILL = rgb(220, 60, 40);
inline constexpr Color32 METER_TICK = rgb(100, 100, 100);

// Mode colours (get_mode_color)
inline constexpr Color32 MODE_AM = rgb(50, 200, 50);
inline constexpr Color32 MODE_FM = WHITE;
inline constexpr Color32 MODE_SSB = rgb(40, 140, 240);
inline constexpr Color32 MODE_CW = rgb(230, 50, 40);
inline constexpr Color32 MODE_DATA = rgb(250, 140, 0);
inline constexpr Color32 MODE_OTHER = rgb(160, 160, 160);

// Tables of the LOG and MEMORY tabs
inline constexpr Color32 TABLE_ODD_ROW = rgb(35, 35, 38);  // every second row
inline constexpr Color32 TABLE_TITLE = rgb(220, 220, 220);  // a column title not sorted by
inline constexpr float TABLE_HOVER_OUTLINE_WIDTH = 1.5f;  // around the row under the pointer

// ---- Design metrics (points) ------------------------------------------------------------------
inline constexpr float DESIGN_WIDTH = 1704.0f;
inline constexpr float DESIGN_HEIGHT = 1000.0f;
inline constexpr float SIDE_PANEL_WIDTH = 418.0f;
inline constexpr float SIDE_PANEL_TOP_SPACE = 2.0f;  // above a side panel's first group
inline constexpr float CENTRAL_MARGIN_X = 8.0f;
inline constexpr float TAB_SEPARATOR_WIDTH = 1.0f;

inline constexpr float GROUP_CORNER_RADIUS = 8.0f;
inline constexpr float GROUP_MARGIN_X = 10.0f;
inline constexpr float GROUP_MARGIN_Y = 6.0f;
inline constexpr float GROUP_ITEM_SPACING = 5.0f;
inline constexpr float GROUP_HEADING_SIZE = 14.0f;

inline constexpr float LABEL_TEXT_SIZE = 12.0f;  // the widgets' labels and values
inline constexpr float PANEL_BUTTON_ROUNDING = 4.0f;

// ---- Painting ---------------------------------------------------------------------------------

// The draw-list callback that switches to premultiplied blending; PremultipliedScope adds it.
void begin_premultiplied_blend(const ImDrawList* list, const ImDrawCmd* cmd);

// Shapes drawn on `list` while the scope lives are blended as premultiplied colours. Inside:
// texture-based anti-aliased lines are turned off (their texels carry coverage in alpha only) and,
// at the end, every vertex ImGui gave alpha 0 (the anti-aliasing fringe) is made (0,0,0,0), the
// premultiplied transparent, so edges fade instead of glowing. Text does not belong in a scope.
class PremultipliedScope {
 public:
  explicit PremultipliedScope(ImDrawList* list);
  ~PremultipliedScope();
  PremultipliedScope(const PremultipliedScope&) = delete;
  PremultipliedScope& operator=(const PremultipliedScope&) = delete;

 private:
  ImDrawList* list_;
  int first_vertex_;
  ImDrawListFlags saved_flags_;
};

// Shapes in Color32: opaque ones straight onto the draw list, translucent ones in a
// PremultipliedScope. Panels paint through this so the colour rule lives in one place.
class Painter {
 public:
  explicit Painter(ImDrawList* list) : list_(list) {}

  void rect_filled(ImVec2 min, ImVec2 max, Color32 fill, float rounding = 0.0f,
                   ImDrawFlags corners = ImDrawFlags_RoundCornersAll) const;
  void line(ImVec2 a, ImVec2 b, Color32 stroke, float width) const;
  void polyline(const ImVec2* points, int count, Color32 stroke, float width) const;
  void circle_filled(ImVec2 centre, float radius, Color32 fill) const;
  void circle(ImVec2 centre, float radius, Color32 stroke, float width) const;
  // Text is drawn straight; a translucent colour gets its nearest straight form.
  void text(ImFont* font, float size, ImVec2 pos, Color32 colour, std::string_view text) const;
  // `text` centred in the rectangle.
  void text_centred(ImFont* font, float size, ImVec2 min, ImVec2 max, Color32 colour,
                    std::string_view text) const;

  [[nodiscard]] ImDrawList* list() const { return list_; }

 private:
  ImDrawList* list_;
};

}  // namespace rigpanel::ui
