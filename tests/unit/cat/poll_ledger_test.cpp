#include "cat/poll_ledger.h"

#include <gtest/gtest.h>

#include <chrono>

#include "cat/poll_list.h"

namespace rigpanel::cat::manager {
namespace {

using std::chrono::milliseconds;

constexpr auto LIMIT = milliseconds(2500);
const Clock::time_point T0{};

TEST(PollLedger, AnAnswerTakesThePollItsTextBeginsWithOnce) {
  PollLedger ledger(LIMIT);
  ledger.polled("SH0;", T0);
  ledger.polled("SS04;", T0);
  EXPECT_FALSE(ledger.answered("SS0010000", T0)) << "no SS00 poll waits";
  EXPECT_FALSE(ledger.answered("PS1", T0)) << "an answer nothing asked for";
  EXPECT_TRUE(ledger.answered("SH0012", T0));
  EXPECT_FALSE(ledger.answered("SH0012", T0)) << "the poll is answered already";
  EXPECT_TRUE(ledger.answered("SS04+00.0", T0));
  EXPECT_EQ(ledger.waiting(), 0u);
}

TEST(PollLedger, OnlyACommandOfTheAnswersGroupAfterThePollOvertakesIt) {
  PollLedger ledger(LIMIT);
  ledger.polled("FA;", T0);
  ledger.commanded(AnswerGroup::Level);
  ledger.commanded(AnswerGroup::Vfo);
  ledger.polled("FB;", T0);
  const auto fa = ledger.answered("FA014074000", T0);
  const auto fb = ledger.answered("FB014074000", T0);
  ASSERT_TRUE(fa && fb);
  EXPECT_TRUE(ledger.overtaken(*fa, AnswerGroup::Vfo));
  EXPECT_TRUE(ledger.overtaken(*fa, AnswerGroup::Level));
  EXPECT_FALSE(ledger.overtaken(*fa, AnswerGroup::Dsp));
  EXPECT_FALSE(ledger.overtaken(*fa, AnswerGroup::Meter));
  EXPECT_TRUE(ledger.overtaken(*fa));
  EXPECT_FALSE(ledger.overtaken(*fb, AnswerGroup::Vfo)) << "written after the command";
  EXPECT_FALSE(ledger.overtaken(*fb));
}

// A radio that is off or silent answers none of the polls: none of them may later be taken for the
// poll a fresh answer belongs to.
TEST(PollLedger, UnansweredPollsNeverStandForLaterOnes) {
  PollLedger ledger(LIMIT);
  ledger.polled("FA;", T0);
  ledger.commanded(AnswerGroup::Vfo);
  ledger.polled("FA;", T0 + milliseconds(1800));  // the next round: the first FA; got no answer
  const auto fa = ledger.answered("FA007000000", T0 + milliseconds(1810));
  ASSERT_TRUE(fa);
  EXPECT_FALSE(ledger.overtaken(*fa, AnswerGroup::Vfo));

  ledger.polled("FB;", T0);
  ledger.commanded(AnswerGroup::Vfo);
  EXPECT_TRUE(ledger.answered("FB007000000", T0 + LIMIT));
  ledger.polled("FB;", T0);
  EXPECT_FALSE(ledger.answered("FB007000000", T0 + LIMIT + milliseconds(1))) << "given up after the limit";

  // Rounds without an answer leave at most one waiting poll per text.
  for (int round = 0; round < 10; ++round) {
    for (const std::string_view poll : POLL_COMMANDS) ledger.polled(poll, T0 + milliseconds(round));
  }
  EXPECT_EQ(ledger.waiting(), POLL_COMMANDS.size());
  ledger.polled("PS;", T0 + LIMIT + milliseconds(20));
  EXPECT_EQ(ledger.waiting(), 1u);
}

}  // namespace
}  // namespace rigpanel::cat::manager
