#include "cat/radio_state.h"

namespace rigpanel::cat {

void apply_command_to_state(RadioState& state, const CatCommand& command) {
    (void)state;
    (void)command;
}

}  // namespace rigpanel::cat
