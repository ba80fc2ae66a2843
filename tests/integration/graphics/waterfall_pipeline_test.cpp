// The waterfall compute shader on a real GL 4.3 core context (EGL surfaceless, Mesa llvmpipe): every
// pixel of the read-back texture against the CPU reference of the colour mapping.
#include <gtest/gtest.h>

#include <GL/glcorearb.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/colormap.h"
#include "graphics/renderer.h"
#include "support/graphics/egl_context.h"
#include "support/process_maps.h"

namespace rigpanel::graphics {
namespace {

// The tests below show the mapping runs from strong to weak across this list: byte 255 gives the
// first colour (black), byte 0 the last (red), and 135 lies halfway between cyan and green.
const std::vector<std::string> TEMPLATE_PALETTE = {"#000000", "#0000CC", "#00FFFF", "#00FF00", "#FFFF00", "#FF0000"};
// Partly transparent ends: the texture keeps alpha as it comes.
const std::vector<std::string> ALPHA_PALETTE = {"#FF000080", "00FF00", "##0000FF40"};

// Where two RGBA8 images first differ, or nothing when they are equal.
std::optional<std::string> first_difference(const std::vector<std::uint8_t>& actual,
                                            const std::vector<std::uint8_t>& expected) {
  // Differing sizes are reported before any pixel is compared.
  if (actual.size() != expected.size()) return "sizes differ";
  // Pixels are compared four bytes at a time, and the first differing channel is named by its
  // coordinates. For example, i = 4 * (WATERFALL_WIDTH + 3) gives x = 3, y = 1.
  for (std::size_t i = 0; i < actual.size(); i += 4) {
    for (std::size_t c = 0; c < 4; ++c) {
      if (actual[i + c] != expected[i + c]) {
        const std::size_t pixel = i / 4;
        char text[160];
        std::snprintf(text, sizeof text, "pixel x=%zu y=%zu channel %zu: %d, expected %d", pixel % WATERFALL_WIDTH,
                      pixel / WATERFALL_WIDTH, c, actual[i + c], expected[i + c]);
        return std::string(text);
      }
    }
  }
  return std::nullopt;
}

std::vector<std::uint8_t> texture_of(const WaterfallComputePipeline& pipeline) {
  return test::read_texture_rgba(pipeline.texture_id(), WATERFALL_WIDTH, WATERFALL_HEIGHT);
}

// Every byte value many times over, different in each row so that a wrong row shows.
std::vector<std::uint8_t> patterned_ring() {
  std::vector<std::uint8_t> ring(WATERFALL_RING_BYTES);
  // Because 7 is odd, i * 7 runs through all 256 byte values in any 256 consecutive bytes. Adding
  // the row number shifts each row's pattern, so rows differ: i = 0 gives 0 and i = 1 gives 7.
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<std::uint8_t>(i * 7 + i / WATERFALL_WIDTH);
  return ring;
}

class WaterfallPipelineTest : public ::testing::Test {
 protected:
  // One context serves every test in the suite; it is created once here and deleted in
  // TearDownTestSuite.
  static void SetUpTestSuite() { context_ = new test::EglContext(); }
  static void TearDownTestSuite() {
    delete context_;
    context_ = nullptr;
  }
  void SetUp() override {
    // An empty error means the shared context was created; this is checked in each test because
    // SetUpTestSuite cannot fail one.
    ASSERT_EQ(context_->error(), "");
    ASSERT_TRUE(context_->make_current());
    // GL errors left by earlier tests are drained here, so TearDown reports only this test's
    // errors.
    context_->take_gl_errors();
  }
  void TearDown() override { EXPECT_EQ(context_->take_gl_errors(), std::vector<std::string>{}); }

  static std::unique_ptr<WaterfallComputePipeline> make(const std::vector<std::string>& palette) {
    // Every expectation takes its colours from pipeline->colormap(), so these fixed arguments need
    // no copy in the tests.
    return WaterfallComputePipeline::create(palette, 70.0f, 200.0f);
  }

  static test::EglContext* context_;
};

test::EglContext* WaterfallPipelineTest::context_ = nullptr;

TEST_F(WaterfallPipelineTest, WholeWeakestRingGivesTheWeakestColourEverywhere) {
  auto pipeline = make(TEMPLATE_PALETTE);
  ASSERT_NE(pipeline, nullptr);
  const std::vector<std::uint8_t> ring(WATERFALL_RING_BYTES, 255);
  ASSERT_TRUE(pipeline->compute(0, 0, ring));
  const auto pixels = texture_of(*pipeline);
  EXPECT_EQ(first_difference(pixels, waterfall_reference_pixels(ring, 0, pipeline->colormap())), std::nullopt);
  // The first pixel of an all-weakest texture is the first palette colour, opaque black.
  EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4)), (std::vector<std::uint8_t>{0, 0, 0, 255}));
}

TEST_F(WaterfallPipelineTest, EveryByteValueAtEveryHeadRowMatchesTheReference) {
  const std::vector<std::uint8_t> ring = patterned_ring();
  for (const auto* palette : {&TEMPLATE_PALETTE, &ALPHA_PALETTE}) {
    auto pipeline = make(*palette);
    ASSERT_NE(pipeline, nullptr);
    // Heads 0, 1, 500 and 999 cover the first row, the middle and the last row; row 1000 is
    // refused below.
    for (std::uint32_t head : {0u, 1u, 500u, 999u}) {
      SCOPED_TRACE("head_y " + std::to_string(head) + ", palette " + palette->front());
      ASSERT_TRUE(pipeline->compute(head, 0, ring));
      EXPECT_EQ(first_difference(texture_of(*pipeline), waterfall_reference_pixels(ring, head, pipeline->colormap())),
                std::nullopt);
    }
  }
}

TEST_F(WaterfallPipelineTest, HeadRowIsTheTopLineAndRowZeroFollowsRow999) {
  auto pipeline = make(TEMPLATE_PALETTE);
  ASSERT_NE(pipeline, nullptr);
  std::vector<std::uint8_t> ring(WATERFALL_RING_BYTES, 255);
  ASSERT_TRUE(pipeline->compute(0, 0, ring));
  const std::vector<std::uint8_t> strongest(WATERFALL_WIDTH, 0);   // red
  const std::vector<std::uint8_t> middle(WATERFALL_WIDTH, 135);    // (0, 1, 0.5)
  ASSERT_TRUE(pipeline->compute(0, 0, middle));
  ASSERT_TRUE(pipeline->compute(999, 999, strongest));
  const auto pixels = texture_of(*pipeline);
  // The second texture line starts one full line of RGBA pixels in.
  const std::size_t second_line = std::size_t{WATERFALL_WIDTH} * 4;
  EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4)), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin() + second_line, pixels.begin() + second_line + 4)),
            (std::vector<std::uint8_t>{0, 255, 128, 255}));
  // The two uploads are copied into the CPU ring so the reference sees the same rows.
  std::copy(middle.begin(), middle.end(), ring.begin());
  std::copy(strongest.begin(), strongest.end(), ring.end() - WATERFALL_WIDTH);
  EXPECT_EQ(first_difference(pixels, waterfall_reference_pixels(ring, 999, pipeline->colormap())), std::nullopt);
}

// The GUI's intake: each batch fills rows downwards from the head; one pipeline recolours per row, the
// other once per batch with only the batch's rows uploaded.
TEST_F(WaterfallPipelineTest, OneDispatchPerBatchEqualsOneDispatchPerRow) {
  auto per_row = make(TEMPLATE_PALETTE);
  auto per_batch = make(TEMPLATE_PALETTE);
  ASSERT_NE(per_row, nullptr);
  ASSERT_NE(per_batch, nullptr);
  std::vector<std::uint8_t> ring(WATERFALL_RING_BYTES, 255);
  ASSERT_TRUE(per_row->compute(0, 0, ring));
  ASSERT_TRUE(per_batch->compute(0, 0, ring));
  std::uint32_t head = 0;
  std::uint32_t frame = 0;
  // 998 rows bring the head to 2, so the batch of 3 wraps past row 0; 1003 overruns the ring.
  for (std::size_t batch : {1u, 8u, 989u, 3u, 1u, 1003u, 8u}) {
    SCOPED_TRACE("batch of " + std::to_string(batch));
    for (std::size_t i = 0; i < batch; ++i, ++frame) {
      // The head moves up one row per frame and wraps from 0 to the last row.
      head = (head + WATERFALL_HEIGHT - 1) % WATERFALL_HEIGHT;
      const auto row = ring.begin() + std::ptrdiff_t{head} * WATERFALL_WIDTH;
      // Each frame's row gets its own values, so a row recoloured from the wrong frame shows.
      for (std::uint32_t x = 0; x < WATERFALL_WIDTH; ++x) row[x] = static_cast<std::uint8_t>(frame * 31 + x);
      if (batch != 989) {
        // The per-row pipeline uploads and recolours just the row written.
        ASSERT_TRUE(per_row->compute(head, head, std::span(ring).subspan(std::size_t{head} * WATERFALL_WIDTH, WATERFALL_WIDTH)));
      }
    }
    if (batch == 989) {  // only there to move the head: both take the whole ring
      ASSERT_TRUE(per_row->compute(head, 0, ring));
      ASSERT_TRUE(per_batch->compute(head, 0, ring));
      continue;
    }
    // The batch pipeline gets the whole ring with the head and the number of new rows. The
    // 1003-row batch covers more rows than the ring holds and must still match.
    ASSERT_TRUE(per_batch->compute_new_rows(ring, head, batch));
    // Both pipelines come from the same palette, so one reference serves both.
    const auto expected = waterfall_reference_pixels(ring, head, per_row->colormap());
    EXPECT_EQ(first_difference(texture_of(*per_row), expected), std::nullopt);
    EXPECT_EQ(first_difference(texture_of(*per_batch), expected), std::nullopt);
  }
}

TEST_F(WaterfallPipelineTest, WritesOutsideTheRingAreRefusedAndChangeNothing) {
  auto pipeline = make(TEMPLATE_PALETTE);
  ASSERT_NE(pipeline, nullptr);
  const std::vector<std::uint8_t> ring(WATERFALL_RING_BYTES, 255);
  ASSERT_TRUE(pipeline->compute(0, 0, ring));
  const std::vector<std::uint8_t> two_rows(2 * WATERFALL_WIDTH, 0);
  // The refused calls are: two rows from the last row run past the end, start row 1000, head 1000,
  // a buffer that is not a whole ring, and head 1000 again. Zero new rows is accepted and does
  // nothing. The texture still matching the all-weakest reference shows the refused calls changed
  // nothing.
  EXPECT_FALSE(pipeline->compute(999, 999, two_rows));
  EXPECT_FALSE(pipeline->compute(0, 1000, std::span(two_rows).first(WATERFALL_WIDTH)));
  EXPECT_FALSE(pipeline->compute(1000, 0, std::span(two_rows).first(WATERFALL_WIDTH)));
  EXPECT_FALSE(pipeline->compute_new_rows(two_rows, 0, 1));
  EXPECT_FALSE(pipeline->compute_new_rows(ring, 1000, 1));
  EXPECT_TRUE(pipeline->compute_new_rows(ring, 0, 0));
  EXPECT_EQ(first_difference(texture_of(*pipeline), waterfall_reference_pixels(ring, 0, pipeline->colormap())),
            std::nullopt);
}

TEST_F(WaterfallPipelineTest, TextureIsLabelledLinearAndClampedForTheRenderer) {
  auto pipeline = make(TEMPLATE_PALETTE);
  ASSERT_NE(pipeline, nullptr);
  const auto texture = static_cast<GLuint>(pipeline->texture_id());
  char name[64] = {};
  // The label is read back through the GL debug-label interface.
  glGetObjectLabel(GL_TEXTURE, texture, sizeof name, nullptr, name);
  EXPECT_STREQ(name, "Waterfall Texture");
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint value = 0;
  for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
    glGetTexParameteriv(GL_TEXTURE_2D, filter, &value);
    EXPECT_EQ(value, GL_LINEAR);
  }
  // Clamping keeps linear filtering at the top edge from blending in the bottom line, as repeat
  // wrapping would.
  for (GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
    glGetTexParameteriv(GL_TEXTURE_2D, wrap, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
  }
  // The texture is unbound to leave the binding as the test found it.
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(WaterfallPipelineTest, NoCurrentContextGivesNoPipeline) {
  // With no current context, create must give nullptr. The context is made current again before
  // the test ends.
  context_->release_current();
  EXPECT_EQ(make(TEMPLATE_PALETTE), nullptr);
  ASSERT_TRUE(context_->make_current());
}

// A context ends with Mesa's driver still loaded: once unloaded, what the driver had allocated
// shows in a leak report from no module, which no suppression can name.
TEST(EglContextTest, LeavesMesasDriverLoaded) {
  {
    const test::EglContext context;
    ASSERT_EQ(context.error(), "");
  }
  // The maps check looks for a loaded _dri.so after the context has been destroyed.
  EXPECT_TRUE(rigpanel::test::maps_file_ending_with("_dri.so"));
}

}  // namespace
}  // namespace rigpanel::graphics
