#pragma once
// The RF waterfall on the GPU: a GL storage buffer mirrors the 852 x 1000 byte ring, a compute shader
// maps every byte through the colour table into an 852 x 1000 RGBA8 texture whose top line is the
// newest row. Works on the GL 4.3 core context that is current on the GUI thread (the one ImGui's
// renderer draws with), so the recoloured texture is ready for the frame drawn after it.
//
// No ImGui here: `texture_id` is the GL texture name; the UI turns it into an ImTextureID with
// reinterpret_cast<ImTextureID>(id).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "graphics/colormap.h"

namespace rigpanel::graphics {

class WaterfallComputePipeline {
 public:
  // Builds the colour table and every GL object on the current context; the GPU ring starts with
  // every byte 255. Null, after one ERROR log line, when the context is not GL 4.3 or newer or GL
  // refuses an object (the shader does not compile or link, a GL error).
  static std::unique_ptr<WaterfallComputePipeline> create(const std::vector<std::string>& palette_hex,
                                                          float vmin, float vmax);
  ~WaterfallComputePipeline();
  WaterfallComputePipeline(const WaterfallComputePipeline&) = delete;
  WaterfallComputePipeline& operator=(const WaterfallComputePipeline&) = delete;

  // Writes `data` into the GPU ring from byte row * 852 on, makes `head_y` the top line and recolours
  // the whole texture. Returns false, and does nothing, when `row` is not a ring row or `data` runs
  // past the end of the ring.
  bool compute(std::uint32_t head_y, std::uint32_t row, std::span<const std::uint8_t> data);

  // Once per GUI frame, after the frame's rows are in the CPU `ring` (852,000 bytes): the newest
  // `new_rows` rows are head_y, head_y + 1, ... (wrapping), as the ring is filled downwards. Uploads
  // just those rows (all of them for 1000 or more) and recolours once; the texture is the same as with
  // one `compute` per row. Nothing is done for 0 rows; false for a ring of another size.
  bool compute_new_rows(std::span<const std::uint8_t> ring, std::uint32_t head_y, std::size_t new_rows);

  // The GL name of the texture, for drawing it.
  [[nodiscard]] std::uintptr_t texture_id() const { return texture_; }
  // The colour table the texture is coloured with.
  [[nodiscard]] const ColormapLut& colormap() const { return colormap_; }

 private:
  WaterfallComputePipeline() = default;
  bool build(const std::vector<std::string>& palette_hex, float vmin, float vmax);
  void upload(std::size_t offset, std::span<const std::uint8_t> bytes) const;
  void dispatch(std::uint32_t head_y) const;

  ColormapLut colormap_{};
  unsigned int texture_ = 0;
  unsigned int program_ = 0;
  unsigned int intensity_buffer_ = 0;
  unsigned int colormap_buffer_ = 0;
  unsigned int uniform_buffer_ = 0;
};

}  // namespace rigpanel::graphics
