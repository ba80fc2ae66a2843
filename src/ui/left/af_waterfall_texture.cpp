/*
 * Keeps one GL texture holding the audio waterfall picture and sends pixels to GL only when they
 * differ from the last ones sent. The first successful update creates the texture with
 * glTexImage2D, and later ones replace its contents with glTexSubImage2D. shown_ keeps a copy of
 * the bytes last uploaded, so an identical frame never touches GL. The caller's 2D texture binding
 * is read before an upload and bound again after it. id turns the GL name into the handle ImGui
 * draws by.
 */
#include "ui/left/af_waterfall_texture.h"

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdint>

#include "ui/left/audio_scope.h"

namespace rigpanel::ui {
namespace {

// The name glObjectLabel attaches to the texture for GL debugging tools.
constexpr char LABEL[] = "af_fft_wf";

// Rows of 192 RGBA pixels are 4-byte aligned; the unpack state is set each time because the GUI
// renderer may leave other values behind.
void set_unpack_state() {
  // With no pixel-unpack buffer bound, the data pointer given to glTexImage2D and glTexSubImage2D
  // is read as client memory rather than as an offset into a buffer.
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

}  // namespace

AfWaterfallTexture::~AfWaterfallTexture() {
  if (name_ != 0) glDeleteTextures(1, &name_);
}

std::optional<ImTextureID> AfWaterfallTexture::update(std::span<const std::uint8_t> rgba) {
  // Any length other than width × height × 4 returns none without touching GL.
  if (rgba.size() != static_cast<std::size_t>(AF_IMAGE_WIDTH) * AF_IMAGE_HEIGHT * 4) return std::nullopt;
  // shown_ starts empty and std::equal with four iterators is false for different lengths, so the
  // first upload is never skipped.
  const bool same = name_ != 0 && std::equal(rgba.begin(), rgba.end(), shown_.begin(), shown_.end());
  if (!same) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    set_unpack_state();
    if (name_ == 0) {
      glGenTextures(1, &name_);
      // Nothing was bound yet, so the caller's binding is untouched; the next call tries to create
      // the texture again.
      if (name_ == 0) return std::nullopt;
      glBindTexture(GL_TEXTURE_2D, name_);
      glObjectLabel(GL_TEXTURE, name_, -1, LABEL);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // Clamping keeps linear filtering from blending edge texels with the opposite side when the
      // image is stretched.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, AF_IMAGE_WIDTH, AF_IMAGE_HEIGHT, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   rgba.data());
    } else {
      glBindTexture(GL_TEXTURE_2D, name_);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, AF_IMAGE_WIDTH, AF_IMAGE_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE,
                      rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    // shown_ changes only after an upload, so it always mirrors what the texture holds.
    shown_.assign(rgba.begin(), rgba.end());
    ++uploads_;
  }
  return id();
}

std::optional<ImTextureID> AfWaterfallTexture::id() const {
  if (name_ == 0) return std::nullopt;
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(name_));
}

}  // namespace rigpanel::ui
