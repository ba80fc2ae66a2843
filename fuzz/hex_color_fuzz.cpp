// Palette texts come from the settings file unchecked: any bytes must give a colour in range, and the
// colour table built from them (with any bounds) must stay inside 0..1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/colormap.h"

namespace {

bool in_unit_range(const rigpanel::graphics::Rgba& colour) {
  for (float channel : {colour.r, colour.g, colour.b, colour.a}) {
    if (!(channel >= 0.0f && channel <= 1.0f)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigpanel::graphics;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!in_unit_range(parse_hex_color(text))) std::abort();

  // The first eight bytes, when present, are the two bounds; the rest is a palette, one text a line.
  float bounds[2] = {70.0f, 200.0f};
  std::string_view rest = text;
  if (rest.size() >= sizeof bounds) {
    std::memcpy(bounds, rest.data(), sizeof bounds);
    rest.remove_prefix(sizeof bounds);
  }
  std::vector<std::string> palette;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    palette.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  for (const Rgba& entry : build_colormap_lut(palette, bounds[0], bounds[1])) {
    if (!in_unit_range(entry)) std::abort();
  }
  return 0;
}
