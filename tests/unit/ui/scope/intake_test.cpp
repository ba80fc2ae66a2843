#include "ui/scope/intake.h"

#include <gtest/gtest.h>
#include <imgui.h>

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

#include "graphics/renderer.h"
#include "support/ui/harness.h"
#include "support/ui/offscreen_gl.h"
#include "ui/scope/smoothing.h"

// Every compute dispatch of this program passes here on its way to GL, so that a test can count them.
namespace {
std::atomic<int> dispatches{0};
}
extern "C" void APIENTRY glDispatchCompute(GLuint groups_x, GLuint groups_y, GLuint groups_z) {
  using Dispatch = void(APIENTRY*)(GLuint, GLuint, GLuint);
  static const auto real = reinterpret_cast<Dispatch>(dlsym(RTLD_NEXT, "glDispatchCompute"));
  ++dispatches;
  real(groups_x, groups_y, groups_z);
}

namespace rigpanel::ui {
namespace {

using cat::CatCommand;
using settings::AppSettings;

// A frame whose blocks tell which frame it is: the RF line is `id` low byte then high byte then
// filler, the audio blocks the same shifted; the unread blocks are 0xEE.
RadioFrame numbered_frame(unsigned id) {
  RadioFrame f;
  f.bytes.fill(0xEE);
  const auto lo = static_cast<std::uint8_t>(id & 0xFF);
  const auto hi = static_cast<std::uint8_t>(id >> 8);
  std::fill_n(f.bytes.begin() + scope::SPECTRUM_OFFSET, RF_BINS, std::uint8_t{7});
  f.bytes[scope::SPECTRUM_OFFSET] = lo;
  f.bytes[scope::SPECTRUM_OFFSET + 1] = hi;
  f.bytes[scope::SPECTRUM_OFFSET + RF_BINS - 1] = 99;
  std::fill_n(f.bytes.begin() + scope::AF_SPECTRUM_OFFSET, AF_BINS, std::uint8_t{9});
  f.bytes[scope::AF_SPECTRUM_OFFSET] = lo;
  f.bytes[scope::AF_SPECTRUM_OFFSET + 1] = hi;
  std::fill_n(f.bytes.begin() + scope::AF_WAVEFORM_OFFSET, AF_WAVEFORM_BYTES, std::uint8_t{128});
  f.bytes[scope::AF_WAVEFORM_OFFSET] = lo;
  f.bytes[scope::AF_WAVEFORM_OFFSET + 1] = hi;
  return f;
}

std::vector<RadioFrame> numbered_frames(unsigned first, unsigned count) {
  std::vector<RadioFrame> frames;
  for (unsigned i = 0; i < count; ++i) frames.push_back(numbered_frame(first + i));
  return frames;
}

unsigned id_of(std::span<const std::uint8_t> block) { return block[0] | (unsigned{block[1]} << 8); }

// The scope's state at its start values, with the ring rows at hand.
struct Buffers : ScopeState {
  std::span<const std::uint8_t> row(std::size_t r) const {
    return std::span<const std::uint8_t>(waterfall_intensities).subspan(r * RF_BINS, RF_BINS);
  }
  unsigned row_id(std::size_t r) const { return id_of(row(r)); }
};

TEST(FrameIntake, TheFirstFrameEverGoesToTheLastRingRow) {
  Buffers b;
  const std::vector<RadioFrame> batch = numbered_frames(5, 1);
  EXPECT_EQ(intake_batch(batch, b), 1u);

  EXPECT_EQ(b.waterfall_head, 999u);
  EXPECT_TRUE(std::ranges::equal(b.row(999), batch[0].spectrum()));
  EXPECT_EQ(std::count(b.waterfall_intensities.begin(), b.waterfall_intensities.end(), std::uint8_t{255}), 999 * 852);
  EXPECT_TRUE(std::ranges::equal(b.spectrum_line, batch[0].spectrum()));
  EXPECT_TRUE(std::ranges::equal(b.af_line, batch[0].af_spectrum()));
  EXPECT_TRUE(std::ranges::equal(b.af_waveform, batch[0].af_waveform()));
  EXPECT_TRUE(b.af_row_toggle);
  EXPECT_TRUE(b.af_waterfall_rows.empty());  // the first frame gives no audio row, the second does
}

TEST(FrameIntake, RowsGoUpTheRingOldestFirstAndWrap) {
  Buffers b;
  b.waterfall_head = 1;
  EXPECT_EQ(intake_batch(numbered_frames(1, 3), b), 3u);
  EXPECT_EQ(b.waterfall_head, 998u);
  EXPECT_EQ(b.row_id(0), 1u);
  EXPECT_EQ(b.row_id(999), 2u);
  EXPECT_EQ(b.row_id(998), 3u);
  EXPECT_EQ(b.row(998)[851], 99);  // the whole line, to its last bin
  EXPECT_EQ(id_of(b.spectrum_line), 3u);
  EXPECT_EQ(id_of(b.af_line), 3u);
  EXPECT_EQ(id_of(b.af_waveform), 3u);

  // The next batch continues above the last one.
  intake_batch(numbered_frames(4, 2), b);
  EXPECT_EQ(b.waterfall_head, 996u);
  EXPECT_EQ(b.row_id(997), 4u);
  EXPECT_EQ(b.row_id(996), 5u);
  EXPECT_EQ(b.row_id(998), 3u);
}

TEST(FrameIntake, ABatchOfMoreThanTheRingKeepsItsNewestRowsAndCountsEveryFrameForAudio) {
  Buffers b;
  b.waterfall_head = 7;
  EXPECT_EQ(intake_batch(numbered_frames(0, 1200), b), 1000u);

  EXPECT_EQ(b.waterfall_head, 7u);  // a full turn
  // Newest at the head, each older one a row further down, the 200 oldest frames nowhere.
  for (std::size_t k = 0; k < 1000; ++k) ASSERT_EQ(b.row_id((7 + k) % 1000), 1199u - k) << k;
  EXPECT_EQ(id_of(b.spectrum_line), 1199u);

  // 600 rows pushed (frames 1, 3, ..., 1199 counted from 0), the 75 newest kept, newest first.
  ASSERT_EQ(b.af_waterfall_rows.size(), 75u);
  for (std::size_t k = 0; k < 75; ++k) EXPECT_EQ(id_of(b.af_waterfall_rows[k]), 1199u - 2 * k) << k;
  EXPECT_FALSE(b.af_row_toggle);
}

TEST(FrameIntake, AudioRowParityRunsOnAcrossBatches) {
  Buffers b;
  unsigned next = 1;  // frames numbered from 1: the even ones give rows
  for (unsigned size : {1u, 2u, 3u, 1u}) {
    intake_batch(numbered_frames(next, size), b);
    next += size;
  }
  std::vector<unsigned> ids;
  for (const auto& row : b.af_waterfall_rows) ids.push_back(id_of(row));
  EXPECT_EQ(ids, (std::vector<unsigned>{6, 4, 2}));
  EXPECT_TRUE(b.af_row_toggle);  // seven frames: the eighth gives the next row
}

TEST(FrameIntake, AnEmptyBatchChangesNothing) {
  Buffers b;
  intake_batch(numbered_frames(1, 3), b);
  const Buffers before = b;
  EXPECT_EQ(intake_batch({}, b), 0u);
  EXPECT_EQ(b.waterfall_intensities, before.waterfall_intensities);
  EXPECT_EQ(b.waterfall_head, before.waterfall_head);
  EXPECT_EQ(b.spectrum_line, before.spectrum_line);
  EXPECT_EQ(b.af_line, before.af_line);
  EXPECT_EQ(b.af_waveform, before.af_waveform);
  EXPECT_EQ(b.af_waterfall_rows, before.af_waterfall_rows);
  EXPECT_EQ(b.af_row_toggle, before.af_row_toggle);
}

// The intake of each frame on the scope's state, its channels ours.
class ScopeIntake : public ::testing::Test {
 protected:
  void build(std::size_t frame_capacity = 100, std::size_t command_capacity = 20) {
    auto [frame_tx, frame_rx] = make_channel<RadioFrame>(frame_capacity);
    frame_tx_ = std::move(frame_tx);
    frame_rx_ = std::move(frame_rx);
    auto [cmd_tx, cmd_rx] = make_channel<CatCommand>(command_capacity);
    cmd_tx_ = std::move(cmd_tx);
    cmd_rx_ = std::move(cmd_rx);
  }
  void send(const std::vector<RadioFrame>& frames) {
    for (const RadioFrame& f : frames) ASSERT_FALSE(frame_tx_.try_send(f));
  }
  void intake(graphics::WaterfallComputePipeline* pipeline = nullptr) {
    intake_radio_frames(frame_rx_, scope, cmd_tx_, pipeline);
  }
  std::vector<CatCommand> commands() { return test::drain(cmd_rx_); }

  ScopeState scope;
  Sender<RadioFrame> frame_tx_;
  Receiver<RadioFrame> frame_rx_;
  Sender<CatCommand> cmd_tx_;
  Receiver<CatCommand> cmd_rx_;
};

TEST_F(ScopeIntake, TheFirstFramesSwitchTheScopeModeOnceAndNothingBefore) {
  build();
  intake();  // nothing pending: not even the command
  EXPECT_FALSE(scope.scope_initialised);
  EXPECT_TRUE(commands().empty());

  send(numbered_frames(1, 2));
  intake();
  EXPECT_TRUE(scope.scope_initialised);
  EXPECT_EQ(commands(), (std::vector<CatCommand>{CatCommand{cat::command::SetScopeMode{4}}}));
  EXPECT_EQ(scope.waterfall_head, 998u);
  EXPECT_EQ(scope.af_waterfall_rows.size(), 1u);

  send(numbered_frames(3, 1));
  intake();
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(scope.waterfall_head, 997u);
}

TEST_F(ScopeIntake, AScopeModeCommandThatDoesNotFitIsNotRetried) {
  build(100, 1);
  ASSERT_FALSE(cmd_tx_.try_send(CatCommand{cat::command::ScanStop{}}));  // the channel is full
  send(numbered_frames(1, 1));
  intake();
  EXPECT_TRUE(scope.scope_initialised);
  EXPECT_EQ(commands().size(), 1u);  // only the one that was there
  send(numbered_frames(2, 1));
  intake();
  EXPECT_TRUE(commands().empty());
}

TEST_F(ScopeIntake, OneDrainTakesEveryPendingFrame) {
  build(1200);
  send(numbered_frames(0, 1200));
  intake();
  EXPECT_EQ(scope.waterfall_head, 0u);
  EXPECT_EQ(id_of(std::span<const std::uint8_t>(scope.waterfall_intensities).first(RF_BINS)), 1199u);
  EXPECT_EQ(id_of(scope.spectrum_line), 1199u);
  EXPECT_EQ(scope.af_waterfall_rows.size(), 75u);
  EXPECT_FALSE(frame_rx_.try_recv());
}

TEST(ScopeSmoothing, UsesTheScopeSpeedTheSettingsAndTheCappedFrameTime) {
  ScopeState scope;
  SharedState shared;
  shared.radio_state.scope_speed = 1;  // SLOW2: factor 0.5
  shared.radio_state.s_meter_dbm = -73.0f;
  scope.spectrum_line.fill(255);
  scope.spectrum_line[0] = 55;
  scope.spectrum_smoothed.fill(155.0f);
  scope.af_line.fill(255);
  scope.af_line[0] = 55;
  scope.af_smoothed.fill(155.0f);

  smooth_scope(scope, shared, 0.5f);  // used as 0.1 s: attack 0.9, decay 0.125; audio 1 and 0.5

  EXPECT_FLOAT_EQ(scope.spectrum_smoothed[0], 65.0f);
  EXPECT_FLOAT_EQ(scope.spectrum_smoothed[1], 167.5f);
  EXPECT_FLOAT_EQ(scope.af_smoothed[0], 55.0f);
  EXPECT_FLOAT_EQ(scope.af_smoothed[1], 205.0f);
  EXPECT_FLOAT_EQ(scope.smeter_smoothed, -73.0f);  // rising: min(1, 20 x 0.1)
}

std::vector<std::uint8_t> texture_pixels(std::uintptr_t texture) {
  std::vector<std::uint8_t> pixels(std::size_t{graphics::WATERFALL_WIDTH} * graphics::WATERFALL_HEIGHT * 4);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

TEST_F(ScopeIntake, ManyFramesInOneDrainColourTheWaterfallWithOnePassAsOnePassPerRowWould) {
  test::OffscreenGl gl(16, 16);  // a real 4.3 core context, current on this thread
  ASSERT_EQ(gl.error(), "");
  build(200);
  // Two pipelines from the same start: the application's, and one coloured a pass per row.
  const AppSettings settings;
  const auto make_pipeline = [&] {
    auto pipeline = graphics::WaterfallComputePipeline::create(settings.waterfall_palette_hex, settings.waterfall_vmin,
                                                              settings.waterfall_vmax);
    if (pipeline) {
      EXPECT_TRUE(pipeline->compute(0, 0, scope.waterfall_intensities));
    }
    return pipeline;
  };
  auto pipeline = make_pipeline();
  ASSERT_TRUE(pipeline);
  auto per_row = make_pipeline();
  ASSERT_TRUE(per_row);

  // Levels across the palette, so that a row in the wrong place changes colours.
  std::vector<RadioFrame> frames = numbered_frames(0, 150);
  std::mt19937 random(42);
  for (RadioFrame& f : frames) {
    std::generate_n(f.bytes.begin() + 2, RF_BINS - 2, [&] { return static_cast<std::uint8_t>(random()); });
  }
  send(frames);

  const int before = dispatches.load();
  intake(pipeline.get());
  EXPECT_EQ(dispatches.load() - before, 1);  // one pass for 150 rows
  ASSERT_EQ(scope.waterfall_head, 850u);

  std::uint32_t head = 0;
  for (const RadioFrame& f : frames) {
    head = (head + 999) % 1000;
    ASSERT_TRUE(per_row->compute(head, head, f.spectrum()));
  }
  const std::vector<std::uint8_t> once = texture_pixels(pipeline->texture_id());
  EXPECT_TRUE(once == texture_pixels(per_row->texture_id()));
  EXPECT_TRUE(once == graphics::waterfall_reference_pixels(scope.waterfall_intensities, 850,
                                                           pipeline->colormap()));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  per_row.reset();
  pipeline.reset();
}

}  // namespace
}  // namespace rigpanel::ui
