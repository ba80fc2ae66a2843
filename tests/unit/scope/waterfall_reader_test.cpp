// The scope reader's loop against an in-memory bridge and a manual clock: the set-up calls and their
// arguments, the frames it sends, and what every failure closes, logs and waits.
#include "scope/waterfall_reader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/app/manual_clock.h"
#include "support/cat/log_capture.h"
#include "support/scope/fake_spi_bridge.h"

namespace rigpanel::scope {
namespace {

using std::chrono::milliseconds;
using test::FakeRead;
using test::FakeSpiBridge;
using cat::test::LogRecord;
using rigpanel::test::ManualClock;
using cat::test::take_log;

// One successful set-up in the fake's recorded form: open by description in mode 2 giving handle
// #1, SPI init with its arguments, clock 0, then the first 4096-byte read.
const std::vector<std::string> SET_UP_1 = {"open FT4222 A mode 2 -> #1", "init #1 io 1 div 4 cpol 1 cpha 1 cs 1",
                                           "clock #1 0", "read #1 4096 end"};

// The one ERROR record each failure logs; failure_record(OPEN_FAILED), for example, carries the
// open-failure text followed by ". Retrying in 2s...".
LogRecord failure_record(std::string_view failure) {
  return {"ERROR", "SPI hardware failure: " + std::string(failure) + ". Retrying in 2s..."};
}

class WaterfallReaderTest : public ::testing::Test {
 protected:
  // Drains records left by earlier tests so each test sees only its own.
  void SetUp() override { take_log(); }

  // reader is declared after bridge and clock, so it is destroyed first and its closing calls
  // still reach a live fake; capacity sets how many frames the channel holds.
  void make_reader(std::string description = "FT4222 A", std::size_t capacity = 100) {
    auto [tx, rx] = make_channel<RadioFrame>(capacity);
    frames_rx = std::move(rx);
    reader.emplace(std::move(description), std::move(tx), bridge, clock);
  }

  // Each step makes one attempt, and the tests see exactly one sleep per step: 16 ms after a
  // frame, 2000 ms after a failure.
  void steps(int count) {
    for (int i = 0; i < count; ++i) reader->step();
  }

  // try_recv does not wait, so this returns only what has been sent so far, possibly nothing.
  std::vector<RadioFrame> received() {
    std::vector<RadioFrame> frames;
    while (auto frame = frames_rx.try_recv()) frames.push_back(*frame);
    return frames;
  }

  FakeSpiBridge bridge;
  ManualClock clock;
  Receiver<RadioFrame> frames_rx;
  // Held in an optional so each test builds it with its own description and capacity and can
  // destroy it at a chosen point.
  std::optional<WaterfallReader> reader;
};

TEST_F(WaterfallReaderTest, SetsUpOnceThenReadsWithThePauseAfterEachFrame) {
  make_reader();
  steps(3);

  // The set-up runs only on the first step; the other two steps just read on handle #1.
  std::vector<std::string> expected = SET_UP_1;
  expected.insert(expected.end(), {"read #1 4096 end", "read #1 4096 end"});
  EXPECT_EQ(bridge.calls, expected);
  EXPECT_EQ(clock.sleeps, (std::vector<milliseconds>{milliseconds(16), milliseconds(16), milliseconds(16)}));
  EXPECT_TRUE(reader->streaming());
  EXPECT_EQ(received().size(), 3u);
  EXPECT_TRUE(take_log().empty());

  // A reader that goes away leaves no bridge open.
  reader.reset();
  // Destroying the reader releases the SPI set-up and then the handle, as the last two calls.
  EXPECT_EQ(bridge.calls.back(), "close #1");
  EXPECT_EQ(bridge.calls[bridge.calls.size() - 2], "uninit #1");
  EXPECT_TRUE(bridge.misuse.empty());
}

TEST_F(WaterfallReaderTest, AFrameIsTheFirst3032BytesOfItsReadInSevenBlocks) {
  make_reader();
  steps(2);
  const std::vector<RadioFrame> frames = received();
  ASSERT_EQ(frames.size(), 2u);

  for (std::size_t n = 0; n < frames.size(); ++n) {
    const RadioFrame& frame = frames[n];
    for (std::size_t i = 0; i < RADIO_FRAME_BYTES; ++i) {
      // pattern(n, i) depends on both the frame index and the byte position, so bytes from the
      // wrong read or offset show up.
      ASSERT_EQ(frame.bytes[i], FakeSpiBridge::pattern(n, i)) << "frame " << n << " byte " << i;
    }
    struct Block {
      std::span<const std::uint8_t> bytes;
      std::size_t offset;
      std::size_t length;
    };
    // The seven blocks tile the frame: 852 + 852 + 192 + 400 + 192 + 400 + 144 = 3032 bytes, each
    // starting where the last ended, the rest of the 4096-byte read being dropped; the pointer
    // check shows each accessor views frame.bytes rather than a copy.
    const Block blocks[] = {{frame.spectrum(), 0, 852},         {frame.spectrum_aux(), 852, 852},
                            {frame.af_spectrum(), 1704, 192},   {frame.af_waveform(), 1896, 400},
                            {frame.af_spectrum_aux(), 2296, 192}, {frame.af_waveform_aux(), 2488, 400},
                            {frame.tail(), 2888, 144}};
    for (const Block& block : blocks) {
      ASSERT_EQ(block.bytes.size(), block.length) << "block at " << block.offset;
      EXPECT_EQ(block.bytes.data(), frame.bytes.data() + block.offset);
    }
  }
}

// A failure to script into the fake before the reader exists, the calls the failed attempt must
// make, and the text its log record must carry.
struct FailureCase {
  const char* name;
  void (*script)(FakeSpiBridge&);
  std::vector<std::string> calls;  // of the failed attempt
  std::string_view failure;
};

// Lets gtest name a case by its name in test output instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class WaterfallReaderFailureTest : public WaterfallReaderTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failure closes what is open (the SPI set-up first), then logs, then waits 2 s; the next step
// repeats the whole set-up on a fresh handle.
TEST_P(WaterfallReaderFailureTest, ClosesThenLogsThenWaitsThenSetsUpAgain) {
  const FailureCase& c = GetParam();
  c.script(bridge);
  std::vector<std::string> log_at_close;
  // Runs on every fake call; at a close it drains the log, so a record written before the close
  // would land in log_at_close and fail the order check below.
  bridge.on_call = [&](const std::string& call) {
    if (call.starts_with("close")) {
      for (const LogRecord& record : take_log()) log_at_close.push_back(record.message);
    }
  };
  make_reader();
  steps(1);

  EXPECT_EQ(bridge.calls, c.calls);
  EXPECT_TRUE(log_at_close.empty()) << "logged before the bridge was closed";
  EXPECT_EQ(take_log(), std::vector<LogRecord>{failure_record(c.failure)});
  EXPECT_EQ(clock.sleeps, std::vector<milliseconds>{milliseconds(2000)});
  EXPECT_FALSE(reader->streaming());
  EXPECT_EQ(bridge.open_handles(), 0u);
  EXPECT_TRUE(received().empty());

  bridge.calls.clear();
  steps(1);
  // Only an attempt that got a handle ends in a close; the fake then hands out #2 on the next
  // open, while after a failed open the retry gets #1 again.
  const bool had_handle = c.calls.back().starts_with("close");
  const std::string h = had_handle ? "#2" : "#1";
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"open FT4222 A mode 2 -> " + h,
                                                   "init " + h + " io 1 div 4 cpol 1 cpha 1 cs 1", "clock " + h + " 0",
                                                   "read " + h + " 4096 end"}));
  // The sleeps accumulate: 2000 ms from the failure, then 16 ms after the retry's frame.
  EXPECT_EQ(clock.sleeps, (std::vector<milliseconds>{milliseconds(2000), milliseconds(16)}));
  EXPECT_EQ(received().size(), 1u);
  EXPECT_TRUE(take_log().empty());
  EXPECT_TRUE(bridge.misuse.empty());
}

// The cases show how far the release goes: a failed open closes nothing, a failed init closes
// without uninit, and clock and read failures uninit then close; a 4095-byte read with an OK
// status is a read failure just like a bad status.
INSTANTIATE_TEST_SUITE_P(
    EachFailure, WaterfallReaderFailureTest,
    ::testing::Values(
        FailureCase{"Open", [](FakeSpiBridge& b) { b.open_statuses = {2}; }, {"open FT4222 A mode 2 -> status 2"},
                    OPEN_FAILED},
        FailureCase{"Init",
                    [](FakeSpiBridge& b) { b.init_statuses = {4}; },
                    {"open FT4222 A mode 2 -> #1", "init #1 io 1 div 4 cpol 1 cpha 1 cs 1", "close #1"},
                    INIT_FAILED},
        FailureCase{"SetClock",
                    [](FakeSpiBridge& b) { b.clock_statuses = {1006}; },
                    {"open FT4222 A mode 2 -> #1", "init #1 io 1 div 4 cpol 1 cpha 1 cs 1", "clock #1 0", "uninit #1",
                     "close #1"},
                    CLOCK_FAILED},
        FailureCase{"ReadStatus",
                    [](FakeSpiBridge& b) { b.reads = {FakeRead{4, 0}}; },
                    {"open FT4222 A mode 2 -> #1", "init #1 io 1 div 4 cpol 1 cpha 1 cs 1", "clock #1 0",
                     "read #1 4096 end", "uninit #1", "close #1"},
                    READ_FAILED},
        FailureCase{"ShortRead",
                    [](FakeSpiBridge& b) { b.reads = {FakeRead{BRIDGE_OK, 4095}}; },
                    {"open FT4222 A mode 2 -> #1", "init #1 io 1 div 4 cpol 1 cpha 1 cs 1", "clock #1 0",
                     "read #1 4096 end", "uninit #1", "close #1"},
                    READ_FAILED}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(WaterfallReaderTest, UnpluggedWhileStreamingThenPluggedBackIn) {
  // Trace: step 1 opens #1 and reads; step 2's read fails, closing and waiting 2000 ms; steps 3
  // and 4 fail to open; step 5 opens #2, since the failed opens got no handle, and reads again,
  // making two frames in all.
  bridge.reads = {FakeRead{}, FakeRead{4, 0}};
  bridge.open_statuses = {BRIDGE_OK, 2, 2};
  make_reader();
  steps(5);

  EXPECT_EQ(take_log(), (std::vector<LogRecord>{failure_record(READ_FAILED), failure_record(OPEN_FAILED),
                                                failure_record(OPEN_FAILED)}));
  EXPECT_EQ(clock.sleeps, (std::vector<milliseconds>{milliseconds(16), milliseconds(2000), milliseconds(2000),
                                                     milliseconds(2000), milliseconds(16)}));
  EXPECT_EQ(received().size(), 2u);
  EXPECT_TRUE(reader->streaming());
  EXPECT_EQ(bridge.calls.back(), "read #2 4096 end");
  EXPECT_TRUE(bridge.misuse.empty());
}

TEST_F(WaterfallReaderTest, ADescriptionWithANulByteIsAFailedOpenWithoutCallingTheBridge) {
  // The explicit length keeps the NUL at byte 6; the reader treats such a description as a failed
  // open with no bridge call, logging and waiting 2000 ms on each step.
  make_reader(std::string("FT4222\0A", 8));
  steps(2);

  EXPECT_TRUE(bridge.calls.empty());
  EXPECT_EQ(take_log(), (std::vector<LogRecord>{failure_record(OPEN_FAILED), failure_record(OPEN_FAILED)}));
  EXPECT_EQ(clock.sleeps, (std::vector<milliseconds>{milliseconds(2000), milliseconds(2000)}));
}

TEST_F(WaterfallReaderTest, AFullChannelDropsTheNewestFramesAndReadingGoesOn) {
  // With room for 2, frames 0 and 1 are kept and frames 2 and 3 are dropped, yet all four reads
  // happen and nothing is logged.
  make_reader("FT4222 A", 2);
  steps(4);

  EXPECT_EQ(bridge.good_reads, 4u);
  EXPECT_EQ(clock.sleeps, std::vector<milliseconds>(4, milliseconds(16)));
  std::vector<RadioFrame> frames = received();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].bytes[0], FakeSpiBridge::pattern(0, 0));
  EXPECT_EQ(frames[1].bytes[0], FakeSpiBridge::pattern(1, 0));

  // Room again: the next read gets through.
  steps(1);
  // The fifth read, pattern index 4, reaches the emptied channel.
  frames = received();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].bytes[0], FakeSpiBridge::pattern(4, 0));
  EXPECT_TRUE(take_log().empty());
}

TEST_F(WaterfallReaderTest, AClosedChannelIsNoFailure) {
  make_reader();
  // With the receiver gone every send fails, but the reader keeps streaming and logs nothing.
  frames_rx.disconnect();
  steps(3);

  EXPECT_EQ(bridge.good_reads, 3u);
  EXPECT_EQ(clock.sleeps, std::vector<milliseconds>(3, milliseconds(16)));
  EXPECT_TRUE(reader->streaming());
  EXPECT_TRUE(take_log().empty());
}

// In the child: true when the spawned thread's first record is the failed open and no frame came.
bool spawned_reader_reports_missing_bridge() {
  take_log();
  auto [tx, rx] = make_channel<RadioFrame>(100);
  WaterfallReader::spawn("FT4222 A", std::move(tx));
  // Polls every 10 ms for up to 30 s, stopping at the first non-empty batch of records, since the
  // real thread's timing is not under the test's control.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<LogRecord> records;
  while (records.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(10));
    records = take_log();
  }
  return records == std::vector<LogRecord>{failure_record(OPEN_FAILED)} && !rx.try_recv();
}

// The real thread, the real clock and the real library loader: on a machine without the bridge's
// library the first attempt fails at once with the record. Run in a child process, because the thread
// goes on retrying for as long as the process lives.
TEST(WaterfallReaderSpawnTest, TheThreadReportsTheMissingBridge) {
  // With the library present the open could succeed, so the expected failure would not come.
  if (void* library = dlopen(Ft4222Bridge::LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL)) {
    dlclose(library);
    GTEST_SKIP() << "the bridge's library is installed here";
  }
  // The threadsafe style re-executes the test binary for the child instead of forking the running
  // process, which suits a test that starts threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // std::_Exit ends the child at once without running destructors, so the still-retrying thread
  // cannot hold up its exit; code 0 means the check passed.
  EXPECT_EXIT(std::_Exit(spawned_reader_reports_missing_bridge() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rigpanel::scope
