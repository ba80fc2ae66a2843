#include <concepts>
#include <string>

#include <fmt/format.h>

#include "settings/keys.h"
#include "settings/settings.h"
#include "settings/toml_writer.h"

namespace rigpanel::settings {
namespace {

constexpr std::string_view HEADER =
    "# Rigpanel Configuration File\n"
    "# Modify these values to adjust the application's behaviour.\n";

// A key's template value by the kind of its member; floats as typed (0.3), the palette one colour a line.
std::string template_value(std::unsigned_integral auto value, const auto&) { return fmt::format("{}", value); }
std::string template_value(float value, const auto&) { return toml_float_short(value); }
std::string template_value(const std::string& value, const auto&) { return toml_string(value); }
std::string template_value(const std::vector<QuickMemory>& memories, const auto&) {
  return quick_memories_inline_value(memories);
}
std::string template_value(const std::vector<std::string>& list, const auto& key) {
  std::string out = "[\n";
  for (size_t i = 0; i < list.size(); ++i) {
    out += fmt::format("    {},", toml_string(list[i]));
    if (i < key.item_comments.size()) {
      out += fmt::format(" # {}", key.item_comments[i]);
    }
    out += '\n';
  }
  return out + "]";
}

std::string render_template() {
  const std::string rule = "# " + std::string(42, '=') + "\n";
  const AppSettings defaults;
  std::string out(HEADER);
  const Section* section = nullptr;
  for_each_key([&](const auto& key) {
    if (key.section != section) {
      section = key.section;
      out += fmt::format("\n{}# {}\n{}{}", rule, section->title, rule, section->note);
    }
    if (key.spacing == Spacing::Spaced) {
      out += '\n';
    }
    out += key.comment;
    out += toml_field(key.name, template_value(defaults.*key.member, key));
  });
  return out;
}

// Built before main from the key table; not for use in another file's static initialiser.
const std::string TEMPLATE = render_template();

}  // namespace

// Written to "config.toml" on the first start; the save edits only its last line.
const std::string_view DEFAULT_CONFIG = TEMPLATE;

}  // namespace rigpanel::settings
