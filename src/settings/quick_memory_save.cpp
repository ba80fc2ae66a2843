/*
 * Writes the operator's quick memories back into the config file without disturbing the rest of
 * it. save_quick_memories resolves symlinks and reads the target. With no file, create_plain
 * writes the whole record. Otherwise the text is parsed and checked as usable settings, a new
 * quick_memories value is spliced in, and the edit is read back to confirm that only the memories
 * changed before the file is replaced. Each failure returns NotSaved with a warning and writes
 * nothing.
 */
#include "settings/quick_memory_save.h"

#include <fmt/format.h>

#include "settings/config_file.h"
#include "settings/toml_document.h"
#include "settings/toml_splice.h"
#include "settings/toml_writer.h"

namespace rigpanel::settings {
namespace {

// Builds the NotSaved outcome; `why` follows the path in the message, so callers phrase it as a
// predicate such as "cannot be read (...)".
SaveOutcome not_saved(const std::filesystem::path& config, std::string_view why) {
  return SaveOutcome{SaveResult::NotSaved,
                     fmt::format("quick memories not saved: {} {}; the file was left as it is", config.string(), why)};
}

SaveOutcome create_plain(const std::filesystem::path& config, const std::filesystem::path& target,
                         const AppSettings& settings) {
  const std::string text = serialize_fallback(settings);
  // The plain text must read back as settings before it is written, so no file is created that the
  // next start would reject.
  if (!AppSettings::deserialize(text)) {
    return not_saved(config, "could not be written in a form that reads back");
  }
  if (auto error = write_file_atomically(target, text, WriteMode::CreateNew)) {
    return SaveOutcome{SaveResult::NotSaved,
                       fmt::format("quick memories not saved: {} could not be created: {}", config.string(), *error)};
  }
  return SaveOutcome{SaveResult::Created, std::nullopt};
}

}  // namespace

SaveOutcome save_quick_memories(const std::filesystem::path& config, const AppSettings& settings) {
  // Write to the link's target so that a symlinked config.toml stays a link.
  const auto target = resolve_symlinks(config);
  const FileText file = read_config_file(target);
  if (file.status == FileStatus::Missing) {
    return create_plain(config, target, settings);
  }
  if (file.status == FileStatus::Failed) {
    return not_saved(config, fmt::format("cannot be read ({})", file.error));
  }

  auto parsed = parse_toml(file.text);
  if (const auto* error = std::get_if<SettingsError>(&parsed)) {
    return not_saved(config, fmt::format("is not usable ({})", error->describe()));
  }
  // The get_if check above guarantees that the variant holds the table here.
  const auto& root = std::get<toml::table>(parsed);
  auto on_disk = settings_from_toml(root);
  if (!on_disk) {
    // Editing such a file would bury the memories where the next start cannot read them.
    return not_saved(config, fmt::format("is not usable ({})", on_disk.error().describe()));
  }

  const auto edited =
      splice_root_value(file.text, root, "quick_memories", quick_memories_inline_value(settings.quick_memories));
  // The edit must read back as the file's own settings with only the memories changed.
  AppSettings expected = std::move(on_disk).value();
  expected.quick_memories = settings.quick_memories;
  // A splice that returned nothing, as with dotted keys, becomes an empty error so it takes the
  // same NotSaved branch as a bad reread.
  const auto reread = edited ? AppSettings::deserialize(*edited) : DeserializeResult(SettingsError{});
  // Comparing the plain forms of both records checks that every other field survived the splice
  // unchanged.
  if (!reread || serialize_fallback(reread.value()) != serialize_fallback(expected)) {
    return not_saved(config, "has a layout that could not be edited safely");
  }
  // When the memories already match, the text is identical and nothing is written, but the result
  // is still Edited.
  if (*edited == file.text) {
    return SaveOutcome{SaveResult::Edited, std::nullopt};
  }
  if (auto error = write_file_atomically(target, *edited, WriteMode::Replace)) {
    return not_saved(config, fmt::format("could not be written ({})", *error));
  }
  return SaveOutcome{SaveResult::Edited, std::nullopt};
}

SaveOutcome AppSettings::save_quick_memories() const {
  return rigpanel::settings::save_quick_memories("config.toml", *this);
}

}  // namespace rigpanel::settings
