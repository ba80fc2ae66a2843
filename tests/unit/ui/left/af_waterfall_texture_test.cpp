/*
 * Tests the texture that holds the AF waterfall picture and how the FFT painter uses it. Both
 * tests run under a small offscreen GL context, which must be current before any texture is made.
 * The first test feeds images made by af_waterfall_image straight into update, then reads them
 * back. The second goes through paint_af_fft on harness frames and checks where the image quad
 * lands.
 */
#include "ui/left/af_waterfall_texture.h"

#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <random>
#include <string>

#include "support/ui/harness.h"
#include "support/ui/offscreen_gl.h"
#include "ui/left/audio_scope.h"

namespace rigpanel::ui {
namespace {

std::vector<std::uint8_t> read_back(unsigned int name) {
  // Pre-filled with 0xEE, so a read that writes nothing cannot pass for a black or random image.
  // The size is 4 RGBA bytes per pixel of the whole image.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(AF_IMAGE_WIDTH) * AF_IMAGE_HEIGHT * 4, 0xEE);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return pixels;
}

// A fixed seed gives the same rows on every run. Each byte keeps only the low 8 bits of the
// generator's output.
std::deque<AfRow> random_rows(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::deque<AfRow> rows(count);
  for (AfRow& row : rows) {
    for (std::uint8_t& b : row) b = static_cast<std::uint8_t>(rng());
  }
  return rows;
}

TEST(AfWaterfallTexture, HoldsTheImageAndUploadsOnlyChanges) {
  test::OffscreenGl gl(4, 4);
  ASSERT_EQ(gl.error(), "");
  const AfColourTable table = af_colour_table(170.0f, 255.0f);
  AfWaterfallTexture texture;
  // A buffer of the wrong size is refused with no id, and no GL texture is made.
  EXPECT_FALSE(texture.update(std::vector<std::uint8_t>(10)));  // not a 192 x 75 image
  EXPECT_EQ(texture.gl_name(), 0u);

  // Ten rows fill only the top of the image; the rows below stay black.
  const std::vector<std::uint8_t> first = af_waterfall_image(random_rows(10, 1), table);
  const std::optional<ImTextureID> id = texture.update(first);
  ASSERT_TRUE(id);
  ASSERT_NE(texture.gl_name(), 0u);
  EXPECT_EQ(read_back(texture.gl_name()), first);

  GLint filter = 0;
  glBindTexture(GL_TEXTURE_2D, texture.gl_name());
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(filter, GL_LINEAR);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
  EXPECT_EQ(filter, GL_LINEAR);
  std::array<char, 32> label{};
  glGetObjectLabel(GL_TEXTURE, texture.gl_name(), label.size(), nullptr, label.data());
  EXPECT_EQ(std::string(label.data()), "af_fft_wf");
  glBindTexture(GL_TEXTURE_2D, 0);

  // The same picture again costs nothing; a new one replaces the content of the same texture.
  EXPECT_EQ(texture.update(first), id);
  EXPECT_EQ(texture.uploads(), 1u);
  // Seventy-five rows fill every row of the image, so the whole content differs from the first
  // picture.
  const std::vector<std::uint8_t> second = af_waterfall_image(random_rows(75, 2), table);
  EXPECT_EQ(texture.update(second), id);
  EXPECT_EQ(texture.uploads(), 2u);
  EXPECT_EQ(read_back(texture.gl_name()), second);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The FFT painter with a texture: made on the first frame, drawn below the spectrum band, kept.
TEST(AfWaterfallTexture, PaintedBelowTheSpectrumAndMadeOnce) {
  test::OffscreenGl gl(4, 4);
  ASSERT_EQ(gl.error(), "");
  test::UiHarness h;
  AfWaterfallTexture texture;
  std::array<float, 192> smoothed;
  smoothed.fill(255.0f);
  std::deque<AfRow> rows;
  auto body = [&] {
    paint_af_fft(Painter(ImGui::GetWindowDrawList()), ImVec2(10, 200), ImVec2(408, 412), smoothed, rows, 170.0f,
                 255.0f, &texture);
  };
  h.frame(body);
  ASSERT_TRUE(texture.id());
  const ImTextureID first = *texture.id();
  // At the start the image is all black.
  const std::vector<std::uint8_t> start = read_back(texture.gl_name());
  for (std::size_t i = 0; i < start.size(); i += 4) {
    ASSERT_EQ(start[i] | start[i + 1] | start[i + 2], 0) << i;
    ASSERT_EQ(start[i + 3], 255) << i;
  }
  bool drawn = false;
  const ImDrawData* data = h.draw_data();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      // The waterfall is one textured quad: a command bound to the texture that draws 6 indices,
      // two triangles.
      if (cmd.TextureId != first || cmd.ElemCount != 6) continue;
      // The command's first index picks the quad's first vertex. It is expected at the band's left
      // edge, just below the spectrum, with UV origin (0,0).
      const ImDrawVert& top_left = list->VtxBuffer[static_cast<int>(cmd.VtxOffset) + list->IdxBuffer[cmd.IdxOffset]];
      EXPECT_FLOAT_EQ(top_left.pos.x, 10.0f);
      EXPECT_FLOAT_EQ(top_left.pos.y, 261.0f);
      EXPECT_FLOAT_EQ(top_left.uv.x, 0.0f);
      EXPECT_FLOAT_EQ(top_left.uv.y, 0.0f);
      drawn = true;
    }
  }
  EXPECT_TRUE(drawn);

  rows.push_front(AfRow{});  // byte 0: the strongest, white
  h.frame(body);
  h.frame(body);
  // Over the two frames, the first uploads the picture with the new row; the second sees the same
  // image and uploads nothing.
  EXPECT_EQ(texture.id(), first);
  EXPECT_EQ(texture.uploads(), 2u);
  // Byte 0 is the red channel of the top-left pixel. The new row is all zero bytes, which the
  // colour table maps to white.
  EXPECT_EQ(read_back(texture.gl_name())[0], 255);
}

}  // namespace
}  // namespace rigpanel::ui
