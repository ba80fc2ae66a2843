#include "ui/widgets/paint.h"

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>

namespace rigpanel::ui {
namespace {

std::uint8_t round_half_up(float v) {
  const float r = std::floor(v + 0.5f);
  return static_cast<std::uint8_t>(std::clamp(r, 0.0f, 255.0f));
}

}  // namespace

float srgb_to_linear(std::uint8_t s) {
  const float v = s;
  if (s <= 10) return v / 3294.6f;
  return std::pow((v + 14.025f) / 269.025f, 2.4f);
}

std::uint8_t linear_to_srgb(float l) {
  // NaN fails every comparison below and would reach the cast: treat it as black.
  if (!(l > 0.0f)) return 0;
  if (l <= 0.0031308f) return round_half_up(3294.6f * l);
  if (l <= 1.0f) return round_half_up(269.025f * std::pow(l, 1.0f / 2.4f) - 14.025f);
  return 255;
}

Color32 premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (a == 255) return {r, g, b, a};
  const float k = a / 255.0f;
  return {linear_to_srgb(srgb_to_linear(r) * k), linear_to_srgb(srgb_to_linear(g) * k),
          linear_to_srgb(srgb_to_linear(b) * k), a};
}

Color32 darken(Color32 c, float k) {
  return {linear_to_srgb(srgb_to_linear(c.r) * k), linear_to_srgb(srgb_to_linear(c.g) * k),
          linear_to_srgb(srgb_to_linear(c.b) * k), round_half_up(c.a * k)};
}

ImU32 to_imgui(Color32 c) {
  if (c.a == 255 || c.a == 0) return IM_COL32(c.r, c.g, c.b, c.a);
  // Straight = premultiplied / alpha in byte space, the space the backend blends in.
  const auto unmultiply = [&](std::uint8_t v) { return round_half_up(v * 255.0f / c.a); };
  return IM_COL32(unmultiply(c.r), unmultiply(c.g), unmultiply(c.b), c.a);
}

void begin_premultiplied_blend(const ImDrawList*, const ImDrawCmd*) {
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

PremultipliedScope::PremultipliedScope(ImDrawList* list)
    : list_(list), first_vertex_(0), saved_flags_(list->Flags) {
  list_->AddCallback(&begin_premultiplied_blend, nullptr);
  list_->Flags &= ~ImDrawListFlags_AntiAliasedLinesUseTex;
  first_vertex_ = list_->VtxBuffer.Size;
}

PremultipliedScope::~PremultipliedScope() {
  for (int i = first_vertex_; i < list_->VtxBuffer.Size; ++i) {
    ImDrawVert& v = list_->VtxBuffer[i];
    if ((v.col & IM_COL32_A_MASK) == 0) v.col = 0;
  }
  list_->Flags = saved_flags_;
  // The backend's own reset puts its straight-alpha blend back.
  list_->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

namespace {

// Opaque colours go straight onto the list; translucent ones as premultiplied bytes in a scope.
template <typename Draw>
void paint(ImDrawList* list, Color32 c, Draw draw) {
  if (c.a == 255) {
    draw(to_imgui(c));
    return;
  }
  if (c == Color32{0, 0, 0, 0}) return;
  PremultipliedScope scope(list);
  draw(IM_COL32(c.r, c.g, c.b, c.a));
}

}  // namespace

void Painter::rect_filled(ImVec2 min, ImVec2 max, Color32 fill, float rounding, ImDrawFlags corners) const {
  paint(list_, fill, [&](ImU32 c) { list_->AddRectFilled(min, max, c, rounding, corners); });
}

void Painter::line(ImVec2 a, ImVec2 b, Color32 stroke, float width) const {
  paint(list_, stroke, [&](ImU32 c) { list_->AddLine(a, b, c, width); });
}

void Painter::polyline(const ImVec2* points, int count, Color32 stroke, float width) const {
  if (count < 2) return;
  paint(list_, stroke, [&](ImU32 c) { list_->AddPolyline(points, count, c, ImDrawFlags_None, width); });
}

void Painter::circle_filled(ImVec2 centre, float radius, Color32 fill) const {
  paint(list_, fill, [&](ImU32 c) { list_->AddCircleFilled(centre, radius, c); });
}

void Painter::circle(ImVec2 centre, float radius, Color32 stroke, float width) const {
  paint(list_, stroke, [&](ImU32 c) { list_->AddCircle(centre, radius, c, 0, width); });
}

void Painter::text(ImFont* font, float size, ImVec2 pos, Color32 colour, std::string_view text) const {
  list_->AddText(font, size, pos, to_imgui(colour), text.data(), text.data() + text.size());
  // ImGui's text log sees only its own items; painted labels join it so a capture (a test, a
  // copy to the clipboard) reads what the operator sees. Without an open log this returns at once.
  ImGui::LogText("%.*s\n", static_cast<int>(text.size()), text.data());
}

void Painter::text_centred(ImFont* font, float size, ImVec2 min, ImVec2 max, Color32 colour,
                           std::string_view text) const {
  ImFont* f = font != nullptr ? font : ImGui::GetFont();
  const ImVec2 extent = f->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
  const ImVec2 pos((min.x + max.x - extent.x) * 0.5f, (min.y + max.y - extent.y) * 0.5f);
  // Whole points keep glyphs on the pixel grid at the usual scales.
  this->text(f, size, ImVec2(std::floor(pos.x + 0.5f), std::floor(pos.y + 0.5f)), colour, text);
}

}  // namespace rigpanel::ui
