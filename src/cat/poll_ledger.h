#pragma once
// The polls written to the radio and not yet answered, so that the CAT thread can tell an answer the
// radio gave before a command from one it gave after. The radio answers a poll with a text that
// starts with the poll's own letters, and no poll's letters begin another's: an answer finds its poll
// by that prefix.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/clock.h"
#include "cat/commands.h"

namespace rigpanel::cat::manager {

class PollLedger {
 public:
  // Polls and commands share one count, in the order they were written.
  using Mark = std::uint64_t;

  // A poll that gets no answer within `answer_limit` is given up, so a radio that is off, silent or
  // talking garbage leaves nothing behind that a later answer could be taken for.
  explicit PollLedger(Clock::duration answer_limit) : answer_limit_(answer_limit) {}

  // A poll written at `now` (with or without its ';'). An earlier poll of the same text still waiting
  // is given up: it comes round again only long after any answer, and two alike could not be told apart.
  void polled(std::string_view poll, Clock::time_point now);
  // A command of `group` was taken: whatever its group's polls written so far report may be undone by it.
  void commanded(AnswerGroup group);
  // The mark of the poll that `answer` answers, taken off the ledger; nothing for an answer no poll
  // waits for (the init macros' reads, a radio that reports by itself).
  std::optional<Mark> answered(std::string_view answer, Clock::time_point now);
  // True when a command of `group` came after the poll marked `poll`.
  bool overtaken(Mark poll, AnswerGroup group) const;
  // True when a command of any group came after it.
  bool overtaken(Mark poll) const;

  std::size_t waiting() const { return waiting_.size(); }

 private:
  struct Waiting {
    std::string poll;  // without its ';'
    Mark mark;
    Clock::time_point at;
  };
  void expire(Clock::time_point now);

  Clock::duration answer_limit_;
  std::vector<Waiting> waiting_;  // one per poll text, so never more than the round holds
  Mark next_mark_ = 1;
  std::array<Mark, 5> last_command_{};  // by AnswerGroup; 0 before the first
};

}  // namespace rigpanel::cat::manager
