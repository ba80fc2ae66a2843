#include "cat/parser.h"

namespace rigpanel::cat {

std::optional<AnswerGroup> parse_cat_answer(std::string_view answer, RadioState& state) {
    (void)answer;
    (void)state;
    return std::nullopt;
}

}  // namespace rigpanel::cat
