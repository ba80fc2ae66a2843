#pragma once
// The compute shader that colours the RF waterfall: one invocation per texture pixel, newest ring row
// (head_y) on the top line. Binding points are fixed here and in the pipeline.
#include <string>
#include <string_view>

#include "graphics/colormap.h"

namespace rigpanel::graphics {

inline constexpr unsigned int INTENSITY_BINDING = 0;  // shader storage: the ring, 4 level bytes per uint
inline constexpr unsigned int TEXTURE_IMAGE_UNIT = 1;  // image unit: the rgba8 texture
inline constexpr unsigned int COLORMAP_BINDING = 2;   // shader storage: 256 vec4 colours
inline constexpr unsigned int HEAD_BINDING = 3;       // uniform block: head_y
inline constexpr unsigned int WORKGROUP_SIZE = 16;

// std430 keeps uint[] and vec4[] tightly packed (16-byte vec4 entries); the std140 block is 16 bytes.
inline constexpr std::string_view WATERFALL_SHADER_HEAD = R"(#version 430 core
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;
layout(std430, binding = 0) readonly buffer Intensities { uint intensities[]; };
layout(rgba8, binding = 1) writeonly uniform image2D out_tex;
layout(std430, binding = 2) readonly buffer Colormap { vec4 colormap[]; };
layout(std140, binding = 3) uniform HeadY { uint head_y; };
)";
inline constexpr std::string_view WATERFALL_SHADER_MAIN = R"(void main() {
  uvec2 p = gl_GlobalInvocationID.xy;
  if (p.x >= WIDTH || p.y >= HEIGHT) return;
  uint physical_y = (p.y + head_y) % HEIGHT;
  uint offset = physical_y * WIDTH + p.x;
  uint level = (intensities[offset / 4u] >> (8u * (offset % 4u))) & 0xFFu;
  imageStore(out_tex, ivec2(p), colormap[level]);
}
)";

// The whole shader, with the ring's size written in as WIDTH and HEIGHT.
inline std::string waterfall_shader() {
  return std::string(WATERFALL_SHADER_HEAD) + "const uint WIDTH = " + std::to_string(WATERFALL_WIDTH) +
         "u;\nconst uint HEIGHT = " + std::to_string(WATERFALL_HEIGHT) + "u;\n" + std::string(WATERFALL_SHADER_MAIN);
}

}  // namespace rigpanel::graphics
