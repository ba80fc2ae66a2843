// Feeds arbitrary bytes to the CAT answer parser: once as a single answer, then split at ';' into one
// running state the way the CAT thread does. An ignored answer must leave the state exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cat/parser.h"
#include "cat/radio_state.h"

using rigpanel::cat::parse_cat_answer;
using rigpanel::cat::RadioState;

namespace {

void parse_checked(std::string_view answer, RadioState& state) {
  const RadioState before = state;
  const auto group = parse_cat_answer(answer, state);
  if (!group && !(state == before)) std::abort();
  if (group && *group > rigpanel::cat::AnswerGroup::Meter) std::abort();
  if (state.scan_level > rigpanel::cat::MAX_SCAN_LEVEL) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  RadioState single;
  parse_checked(input, single);

  RadioState running;
  std::string_view rest = input;
  for (std::size_t end = rest.find(';'); end != std::string_view::npos; end = rest.find(';')) {
    parse_checked(rest.substr(0, end), running);
    rest.remove_prefix(end + 1);
  }
  parse_checked(rest, running);
  return 0;
}
