/*
 * Polls and commands draw marks from one counter; an answer claims the first waiting poll whose
 * text begins it, and polls older than the answer limit are dropped before each write or lookup.
 */
#include "cat/poll_ledger.h"

#include <algorithm>

namespace rigpanel::cat::manager {

void PollLedger::polled(std::string_view poll, Clock::time_point now) {
  // Without the ';' the stored text is a prefix of its answer: "FA;" is kept as "FA" and matches
  // "FA00014074000".
  if (poll.ends_with(';')) poll.remove_suffix(1);
  expire(now);
  std::erase_if(waiting_, [&](const Waiting& w) { return w.poll == poll; });
  waiting_.push_back({std::string(poll), next_mark_++, now});
}

void PollLedger::commanded(AnswerGroup group) { last_command_[static_cast<std::size_t>(group)] = next_mark_++; }

std::optional<PollLedger::Mark> PollLedger::answered(std::string_view answer, Clock::time_point now) {
  expire(now);
  const auto poll = std::find_if(waiting_.begin(), waiting_.end(),
                                 [&](const Waiting& w) { return answer.starts_with(w.poll); });
  if (poll == waiting_.end()) return std::nullopt;
  const Mark mark = poll->mark;
  waiting_.erase(poll);
  return mark;
}

bool PollLedger::overtaken(Mark poll, AnswerGroup group) const {
  // Poll marked 4, later Vfo command marked 5: 4 < 5, overtaken; with no command yet the entry is
  // 0, so never.
  return poll < last_command_[static_cast<std::size_t>(group)];
}

bool PollLedger::overtaken(Mark poll) const {
  return std::any_of(last_command_.begin(), last_command_.end(), [&](Mark command) { return poll < command; });
}

void PollLedger::expire(Clock::time_point now) {
  // Strictly greater: a poll exactly answer_limit_ old still waits.
  std::erase_if(waiting_, [&](const Waiting& w) { return now - w.at > answer_limit_; });
}

}  // namespace rigpanel::cat::manager
