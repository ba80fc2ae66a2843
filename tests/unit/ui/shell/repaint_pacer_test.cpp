#include "ui/shell/repaint_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include "support/app/manual_clock.h"
#include "ui/shell/update.h"

namespace rigpanel::ui {
namespace {

using namespace std::chrono_literals;
using rigpanel::test::ManualClock;

// A frame that starts now, runs its update, then takes `drawing` to draw and swap.
void run_frame(RepaintPacer& pacer, ManualClock& clock, std::chrono::milliseconds drawing,
               std::chrono::milliseconds requested, bool input = false) {
  pacer.frame_starting();
  clock.advance(drawing);
  pacer.frame_drawn(requested, input);
}

TEST(RepaintPacer, TheDelayCountsFromTheFramesStart) {
  struct Case {
    std::chrono::milliseconds drawing;
    std::chrono::milliseconds requested;
    std::chrono::milliseconds due_after_start;
  };
  const Case cases[] = {
      {0ms, 66ms, 66ms},    // an instant frame
      {40ms, 66ms, 66ms},   // drawing eats into the wait, not onto it
      {66ms, 66ms, 66ms},   // exactly the delay: due as it ends
      {100ms, 66ms, 66ms},  // longer than the delay: the next frame is due at once
      {5ms, 0ms, 0ms},      // a repaint at once
  };
  for (const Case& c : cases) {
    ManualClock clock;
    RepaintPacer pacer(clock);
    const auto start = clock.now();
    run_frame(pacer, clock, c.drawing, c.requested);
    EXPECT_EQ(pacer.due() - start, c.due_after_start) << c.drawing.count() << " ms drawing";
    EXPECT_EQ(pacer.frame_due(false), c.drawing >= c.requested) << c.drawing.count() << " ms drawing";
  }
}

TEST(RepaintPacer, WaitsUntilDueUnlessInputComes) {
  ManualClock clock;
  RepaintPacer pacer(clock);
  EXPECT_TRUE(pacer.frame_due(false));  // the first frame
  run_frame(pacer, clock, 10ms, 66ms);
  clock.advance(55ms);
  EXPECT_FALSE(pacer.frame_due(false));
  EXPECT_TRUE(pacer.frame_due(true));
  clock.advance(1ms);
  EXPECT_TRUE(pacer.frame_due(false));
}

TEST(RepaintPacer, InputShortensTheNextThreeFrames) {
  ManualClock clock;
  RepaintPacer pacer(clock);
  std::vector<long long> starts;
  for (int frame = 0; frame < 5; ++frame) {
    clock.advance_to(pacer.due());
    starts.push_back(clock.ms());
    run_frame(pacer, clock, 2ms, 66ms, frame == 0);
  }
  // The input frame and the two after it are followed 16 ms after their start.
  EXPECT_EQ(starts, (std::vector<long long>{0, 16, 32, 48, 114}));
}

// The window's own loop, with a frame that takes `drawing` to build, draw and swap: the next one
// starts `requested` after the previous start, or at once when the frame took longer.
TEST(FrameLoop, TheWaitCountsFromTheFramesStart) {
  struct Case {
    std::chrono::milliseconds drawing;
    std::vector<long long> starts;
    std::vector<long long> waits;  // what the loop asks to sleep, in ms
  };
  const Case cases[] = {
      {0ms, {0, 66, 132, 198}, {0, 66, 66, 66}},
      {40ms, {0, 66, 132, 198}, {0, 26, 26, 26}},
      {66ms, {0, 66, 132, 198}, {0, 0, 0, 0}},
      {100ms, {0, 100, 200, 300}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ManualClock clock;
    RepaintPacer pacer(clock);
    std::vector<long long> starts;
    std::vector<long long> waits;
    run_frame_loop(
        pacer,
        [&](RepaintPacer::time_point due) -> std::optional<bool> {
          if (starts.size() == c.starts.size()) return std::nullopt;
          waits.push_back(std::max<long long>(whole_ms(clock.now(), due), 0));
          clock.advance_to(due);
          return false;
        },
        [&] {
          starts.push_back(clock.ms());
          clock.advance(c.drawing);
          return 66ms;
        });
    EXPECT_EQ(starts, c.starts) << c.drawing.count() << " ms drawing";
    EXPECT_EQ(waits, c.waits) << c.drawing.count() << " ms drawing";
  }
}

// The window's event queue on the manual clock: a wait moves time on to the next event or to its
// timeout, and the window closes at `close_at_ms`.
struct ScriptedEvents {
  ManualClock& clock;
  std::deque<long long> events_at_ms;
  long long close_at_ms;

  bool wait(int timeout_ms) {
    const long long until = clock.ms() + timeout_ms;
    if (!events_at_ms.empty() && events_at_ms.front() <= until) {
      clock.advance(std::chrono::milliseconds(std::max(events_at_ms.front() - clock.ms(), 0LL)));
      events_at_ms.pop_front();
      return true;
    }
    clock.advance(std::chrono::milliseconds(timeout_ms));
    return false;
  }
  bool poll() {
    if (events_at_ms.empty() || events_at_ms.front() > clock.ms()) return false;
    events_at_ms.pop_front();
    return true;
  }
  [[nodiscard]] bool closing() const { return clock.ms() >= close_at_ms; }
};

// The frame starts of the window's loop and its wait over `events`, each frame asking for the
// repaint of ui_target_fps 15.
std::vector<long long> frame_starts(ManualClock& clock, ScriptedEvents& events) {
  RepaintPacer pacer(clock);
  std::vector<long long> starts;
  run_frame_loop(pacer, EventWait<ScriptedEvents>(clock, events), [&] {
    starts.push_back(clock.ms());
    clock.advance(5ms);
    return repaint_delay(15);
  });
  return starts;
}

// Idle, the window draws at the rate asked for, not as fast as it can: 15 frames a second.
TEST(EventWait, AnIdleWindowDrawsFifteenFramesASecond) {
  ManualClock clock;
  ScriptedEvents idle{clock, {}, 10000};
  const std::vector<long long> starts = frame_starts(clock, idle);
  EXPECT_EQ(starts.size(), 152u);  // 0, 66, ..., 9966
  for (std::size_t i = 1; i < starts.size(); ++i) ASSERT_EQ(starts[i] - starts[i - 1], 66) << "frame " << i;
}

// An event draws a frame at once and shortens the next three, then the idle rate comes back; every
// event waiting with it is taken in the same frame.
TEST(EventWait, AnEventDrawsAtOnceThenTheIdleRateComesBack) {
  ManualClock clock;
  ScriptedEvents events{clock, {100, 100, 100}, 500};
  EXPECT_EQ(frame_starts(clock, events), (std::vector<long long>{0, 66, 100, 116, 132, 148, 214, 280, 346, 412, 478}));
}

}  // namespace
}  // namespace rigpanel::ui
