// Settings text from an operator's editor: deserialize must never crash, and whatever it accepts
// must survive the two writers intact (the plain form and the quick-memory splice both read back).

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/settings.h"
#include "settings/toml_document.h"
#include "settings/toml_splice.h"
#include "settings/toml_writer.h"

namespace {

using namespace rigpanel::settings;

void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = parse_toml(text);
  const auto* root = std::get_if<toml::table>(&parsed);
  if (root == nullptr) {
    return 0;
  }
  const auto settings = settings_from_toml(*root);
  check(static_cast<bool>(AppSettings::deserialize(text)) == static_cast<bool>(settings));
  if (!settings) {
    return 0;
  }

  const std::string plain = serialize_fallback(settings.value());
  const auto reread = AppSettings::deserialize(plain);
  check(reread && serialize_fallback(reread.value()) == plain);

  AppSettings expected = settings.value();
  expected.quick_memories = {{1, 7100000, "LSB"}, {6, 14074000, "U\"S\\B"}};
  const auto edited =
      splice_root_value(text, *root, "quick_memories", quick_memories_inline_value(expected.quick_memories));
  if (edited) {
    const auto after = AppSettings::deserialize(*edited);
    check(after && serialize_fallback(after.value()) == serialize_fallback(expected));
  }
  return 0;
}
