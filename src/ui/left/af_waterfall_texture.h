#pragma once
// The GL texture that shows the audio waterfall: an RGBA8 image of 192 x 75 pixels, made on the
// first update and replaced whenever the picture changes. Only usable on the GL context the GUI
// renders with; destroy it while that context is current.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rigpanel::ui {

class AfWaterfallTexture {
 public:
  AfWaterfallTexture() = default;
  ~AfWaterfallTexture();
  AfWaterfallTexture(const AfWaterfallTexture&) = delete;
  AfWaterfallTexture& operator=(const AfWaterfallTexture&) = delete;

  // Hands `rgba` (192 x 75 x 4 bytes) to the texture unless it equals what it holds already.
  // The texture's id, or none when GL refused to make it or `rgba` has the wrong size.
  std::optional<ImTextureID> update(std::span<const std::uint8_t> rgba);

  // The id the GUI draws it by, none until GL has made it.
  [[nodiscard]] std::optional<ImTextureID> id() const;
  [[nodiscard]] unsigned int gl_name() const { return name_; }
  // How many times pixels went to GL; a picture that did not change costs no upload.
  [[nodiscard]] std::uint64_t uploads() const { return uploads_; }

 private:
  unsigned int name_ = 0;
  std::uint64_t uploads_ = 0;
  std::vector<std::uint8_t> shown_;
};

}  // namespace rigpanel::ui
