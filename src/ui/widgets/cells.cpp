/*
 * Measures text with the given font and, when it is too wide, drops whole UTF-8 characters from
 * its end until the prefix plus "..." fits.
 */
#include "ui/widgets/cells.h"

#include <cfloat>

#include "app/utf8.h"

namespace rigpanel::ui {
namespace {

constexpr std::string_view ELLIPSIS = "...";

// The start of the character that ends before `end`.
std::size_t previous_boundary(std::string_view text, std::size_t end) {
  // Needs end > 0; the caller's loop checks this before each step.
  std::size_t at = end - 1;
  while (at > 0 && is_utf8_continuation(text[at])) --at;
  return at;
}

}  // namespace

float text_width(ImFont* font, float size, std::string_view text) {
  return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

std::string fit_with_ellipsis(std::string_view text, float max_width, ImFont* font, float size) {
  if (text_width(font, size, text) <= max_width) return std::string(text);
  const float room = max_width - text_width(font, size, ELLIPSIS);
  std::size_t end = text.size();
  while (end > 0 && text_width(font, size, text.substr(0, end)) > room) end = previous_boundary(text, end);
  std::string out(text.substr(0, end));
  out.append(ELLIPSIS);
  return out;
}

}  // namespace rigpanel::ui
