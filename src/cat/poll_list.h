#pragma once
// The fixed round of read commands the CAT thread sends, one per pass at most.
#include <array>
#include <cstddef>
#include <string_view>

namespace rigpanel::cat::manager {

inline constexpr std::array<std::string_view, 35> POLL_COMMANDS{
    "PS;",  "LK;",  "EX040101;", "FA;",  "FB;",  "MD0;", "MD1;", "VS;",  "FT;",  "SS00;", "SS04;", "SS05;",
    "SM0;", "TX;",  "AC;",       "AG0;", "RG0;", "SQ0;", "MG;",  "PC;",  "RL0;", "NR0;",  "NA0;", "NB0;",
    "BC0;", "SH0;", "GT0;",      "RA0;", "PA0;", "RM3;", "RM4;", "RM5;", "RM6;", "RM7;",  "RM8;"};

// The index of the entry to send when the round stands at `index`: the transmit meters ("RM...")
// are skipped while the radio receives.
constexpr std::size_t poll_index_to_send(std::size_t index, bool transmitting) {
  index %= POLL_COMMANDS.size();
  while (!transmitting && POLL_COMMANDS[index].starts_with("RM")) index = (index + 1) % POLL_COMMANDS.size();
  return index;
}

}  // namespace rigpanel::cat::manager
