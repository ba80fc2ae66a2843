/*
 * Tests append_utf8_lossy and RxBuffer. Bytes from each read are decoded into UTF-8 by themselves,
 * with U+FFFD for invalid input, and split at ';' into answers that next_answer hands out one by
 * one. Text after the last separator stays pending, capped at MAX_PENDING_BYTES. The helper bytes
 * views a string's storage without copying, and answers_of drains the buffer until next_answer
 * yields nothing.
 */
#include "cat/rx_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rigpanel::cat {
namespace {

// The span points into text's storage, so the string must outlive its use; every call here passes
// a literal or a live string.
std::span<const std::uint8_t> bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> answers_of(RxBuffer& buffer) {
  std::vector<std::string> out;
  while (auto answer = buffer.next_answer()) out.push_back(*answer);
  return out;
}

// Each maximal invalid subpart becomes one EF BF BD. A truncated E2 82 is therefore one
// replacement, while overlong, surrogate and above-range forms give one per byte, because their
// second byte cannot continue the lead.
TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubpart) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  for (const Case& c : std::vector<Case>{
           {"FA;", "FA;"},
           {"MD0\xC3\xA9", "MD0\xC3\xA9"},          // a valid two-byte character stays
           {"\xFF\xFE", fffd + fffd},                // bytes that never start a sequence
           {"\xE2\x82", fffd},                      // a truncated sequence is one replacement
           {"\xE2\x82;", fffd + ";"},                // ... and the next byte survives
           {"\xC0\xAF", fffd + fffd},                // overlong form
           {"\xED\xA0\x80", fffd + fffd + fffd},     // surrogate
           {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
           {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
       }) {
    std::string out;
    append_utf8_lossy(bytes(c.in), out);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(RxBuffer, SplitsAtSemicolonsAndKeepsTheRestForLater) {
  RxBuffer buffer;
  buffer.append(bytes("FA014074000;FB0070"));
  EXPECT_EQ(answers_of(buffer), std::vector<std::string>{"FA014074000"});
  EXPECT_EQ(buffer.pending(), "FB0070");
  buffer.append(bytes("00000;"));
  EXPECT_EQ(answers_of(buffer), std::vector<std::string>{"FB007000000"});
  EXPECT_EQ(buffer.pending(), "");
}

// The minimum counts characters, not bytes: the two-byte é and a lone FF (one replacement
// character) are dropped like "X" and the empty answers.
TEST(RxBuffer, DropsAnswersOfFewerThanTwoCharacters) {
  RxBuffer buffer;
  buffer.append(bytes(";;X;\xC3\xA9;\xFF;PS;ok;"));
  EXPECT_EQ(answers_of(buffer), (std::vector<std::string>{"PS", "ok"}));
}

// C3 ends the first read and A9 starts the second, so each is replaced on its own: two U+FFFD, not
// é.
TEST(RxBuffer, EachReadIsDecodedByItself) {
  RxBuffer buffer;
  buffer.append(bytes("MD0\xC3"));
  buffer.append(bytes("\xA9;"));
  EXPECT_EQ(answers_of(buffer), std::vector<std::string>{"MD0\xEF\xBF\xBD\xEF\xBF\xBD"});
}

// 40 reads of 256 bytes are 10240 bytes without a ';'; only the newest MAX_PENDING_BYTES stay, and
// "y;" then closes an answer one byte longer.
TEST(RxBuffer, TextWithoutSeparatorIsCappedToItsNewestBytes) {
  RxBuffer buffer;
  const std::string noise(256, 'x');
  for (int i = 0; i < 40; ++i) buffer.append(bytes(noise));
  EXPECT_EQ(buffer.pending().size(), RxBuffer::MAX_PENDING_BYTES);
  buffer.append(bytes("y;FA014074000;"));
  const auto answers = answers_of(buffer);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].size(), RxBuffer::MAX_PENDING_BYTES + 1);  // the capped text, then "y"
  EXPECT_TRUE(answers[0].ends_with("xy"));
  EXPECT_EQ(answers[1], "FA014074000");
}

// The complete "SM0001;" (7 bytes) survives the cap; the kept tail starts on a C3 lead byte, so no
// half character opens the pending text.
TEST(RxBuffer, TheCapKeepsCompleteAnswersAndCutsOnACharacterBoundary) {
  RxBuffer buffer;
  std::string tail;
  while (tail.size() < RxBuffer::MAX_PENDING_BYTES + 10) tail += "\xC3\xA9";
  const std::string read = "SM0001;" + tail;
  buffer.append(bytes(read));
  EXPECT_LE(buffer.pending().size(), RxBuffer::MAX_PENDING_BYTES + 7);
  const auto first = buffer.next_answer();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, "SM0001");
  const std::string_view rest = buffer.pending();
  EXPECT_LE(rest.size(), RxBuffer::MAX_PENDING_BYTES);
  EXPECT_EQ(rest.front(), '\xC3');
}

}  // namespace
}  // namespace rigpanel::cat
