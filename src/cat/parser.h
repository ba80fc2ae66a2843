#pragma once
// Parser for one answer of the radio.

#include <optional>
#include <string_view>

#include "cat/commands.h"
#include "cat/radio_state.h"

namespace rigpanel::cat {

// Parses one answer (the text between two ';', without the ';') into the state. Returns the answer's
// group when it is recognised; an answer that is not recognised returns nothing and leaves the state
// exactly as it was. Never changes link_error: the caller owns it.
std::optional<AnswerGroup> parse_cat_answer(std::string_view answer, RadioState& state);

}  // namespace rigpanel::cat
