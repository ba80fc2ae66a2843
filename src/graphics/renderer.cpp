/*
 * Builds and drives the GPU half of the waterfall: `create` runs `build`, which needs a GL 4.3
 * context and makes the compute program, the RGBA8 texture and three buffers (ring bytes, colour
 * table, head block). After that, `compute` and `compute_new_rows` copy ring bytes into the
 * intensity buffer with `upload` and then call `dispatch`, which writes head_y, binds everything
 * to the shader's fixed binding points, runs one pass over the whole texture and restores the
 * previously current program. Every call must happen on the thread whose context built the
 * objects.
 */
#include "graphics/renderer.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "app/logging.h"
#include "graphics/waterfall_shader.h"

namespace rigpanel::graphics {
namespace {

constexpr GLsizeiptr HEAD_BLOCK_BYTES = 16;  // one uint in a std140 block
// Rounded up so partial edge groups are covered: 852 / 16 = 53.25 gives 54 groups (864 columns),
// and the shader's WIDTH/HEIGHT check drops the 12 extra columns; 1000 / 16 = 62.5 gives 63
// groups.
constexpr GLuint GROUPS_X = (WATERFALL_WIDTH + WORKGROUP_SIZE - 1) / WORKGROUP_SIZE;   // 54
constexpr GLuint GROUPS_Y = (WATERFALL_HEIGHT + WORKGROUP_SIZE - 1) / WORKGROUP_SIZE;  // 63

void report(std::string_view what) {
  logger("rigpanel::graphics::renderer")->error("waterfall pipeline not created: {}", what);
}

// A length of -1 tells GL the label is NUL-terminated.
void label(GLenum kind, GLuint name, const char* text) { glObjectLabel(kind, name, -1, text); }

// The info log of a shader (glGetShaderiv, glGetShaderInfoLog) or a program (the glGetProgram pair).
template <typename GetIv, typename GetLog>
std::string info_log(GLuint object, GetIv get_iv, GetLog get_log) {
  GLint length = 0;
  get_iv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one byte, so the log call always gets a writable buffer even when GL reports length
  // 0.
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  get_log(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  // Going through c_str() cuts the copy at the first NUL, dropping the terminator GL wrote into
  // the buffer.
  return text.c_str();
}

// Compiles and links the compute program; 0 after a report when GL refuses it.
GLuint build_program() {
  const GLuint shader = glCreateShader(GL_COMPUTE_SHADER);
  if (shader == 0) {
    report("no compute shader object");
    return 0;
  }
  label(GL_SHADER, shader, "Waterfall Shader");
  const std::string text = waterfall_shader();
  const GLchar* source = text.data();
  const auto source_length = static_cast<GLint>(text.size());
  glShaderSource(shader, 1, &source, &source_length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    report("shader does not compile: " + info_log(shader, glGetShaderiv, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, shader);
  glLinkProgram(program);
  glDetachShader(program, shader);
  glDeleteShader(shader);  // the program keeps what it needs
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    report("shader does not link: " + info_log(program, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(program);
    return 0;
  }
  label(GL_PROGRAM, program, "Waterfall Compute Pipeline");
  return program;
}

GLuint make_buffer(GLsizeiptr size, const void* contents, GLenum usage, const char* name) {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  // The copy-write target is used only for creation and uploads, so the array, uniform and storage
  // bindings other code relies on are left as they were.
  glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
  glBufferData(GL_COPY_WRITE_BUFFER, size, contents, usage);
  label(GL_BUFFER, buffer, name);
  return buffer;
}

// Errors left by other code must not be blamed on us; GL keeps at most one flag per kind.
void drain_gl_errors() {
  // At most 16 reads, so the loop ends even if glGetError keeps returning errors.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

std::unique_ptr<WaterfallComputePipeline> WaterfallComputePipeline::create(
    const std::vector<std::string>& palette_hex, float vmin, float vmax) {
  // The constructor is private, so every pipeline comes from here. When build fails, the
  // destructor releases whatever was already made.
  std::unique_ptr<WaterfallComputePipeline> pipeline(new WaterfallComputePipeline());
  if (!pipeline->build(palette_hex, vmin, vmax)) return nullptr;
  return pipeline;
}

bool WaterfallComputePipeline::build(const std::vector<std::string>& palette_hex, float vmin, float vmax) {
  // Without a current context every call is a no-op and these stay 0.
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // Checks major and minor together: 4.2 and 3.3 are rejected, 4.3 and 5.0 pass.
  if (major < 4 || (major == 4 && minor < 3)) {
    report("no OpenGL 4.3 context");
    return false;
  }
  // Clearing old flags here means the single glGetError check at the end of build sees only errors
  // raised by the calls in between.
  drain_gl_errors();
  colormap_ = build_colormap_lut(palette_hex, vmin, vmax);

  program_ = build_program();
  if (program_ == 0) return false;

  GLint previous_texture = 0;
  // The previous 2D binding is restored below, so other code's bound texture survives the
  // creation.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_texture);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, WATERFALL_WIDTH, WATERFALL_HEIGHT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  label(GL_TEXTURE, texture_, "Waterfall Texture");
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_texture));

  // 255 is the weakest level, so the first frame shows the colour of table entry 255 everywhere.
  const std::vector<std::uint8_t> weakest(WATERFALL_RING_BYTES, 255);
  intensity_buffer_ = make_buffer(static_cast<GLsizeiptr>(weakest.size()), weakest.data(), GL_DYNAMIC_DRAW,
                                  "Intensity Buffer");
  // Rgba is four floats, which matches the 16-byte vec4 stride the shader indexes with
  // colormap[level].
  static_assert(sizeof(ColormapLut) == COLORMAP_ENTRIES * 16, "std430 vec4 entries are 16 bytes");
  colormap_buffer_ = make_buffer(sizeof(ColormapLut), colormap_.data(), GL_STATIC_DRAW, "Colormap LUT Buffer");
  const std::array<std::uint32_t, 4> head_block{};
  uniform_buffer_ = make_buffer(HEAD_BLOCK_BYTES, head_block.data(), GL_DYNAMIC_DRAW, "Uniform Buffer");

  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    report("GL error " + std::to_string(error) + " while creating the objects");
    return false;
  }
  return true;
}

// glDeleteBuffers skips zero names, so a pipeline whose build stopped early is released as well.
WaterfallComputePipeline::~WaterfallComputePipeline() {
  const GLuint buffers[] = {intensity_buffer_, colormap_buffer_, uniform_buffer_};
  glDeleteBuffers(3, buffers);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  if (program_ != 0) glDeleteProgram(program_);
}

bool WaterfallComputePipeline::compute(std::uint32_t head_y, std::uint32_t row, std::span<const std::uint8_t> data) {
  if (head_y >= WATERFALL_HEIGHT || row >= WATERFALL_HEIGHT) return false;
  const std::size_t offset = std::size_t{row} * WATERFALL_WIDTH;
  // This cannot underflow, since row < HEIGHT keeps offset at most RING_BYTES - WIDTH. For row
  // 999, offset is 851,148, so data may be up to 852 bytes long.
  if (data.size() > WATERFALL_RING_BYTES - offset) return false;
  upload(offset, data);
  dispatch(head_y);
  return true;
}

bool WaterfallComputePipeline::compute_new_rows(std::span<const std::uint8_t> ring, std::uint32_t head_y,
                                                std::size_t new_rows) {
  if (ring.size() != WATERFALL_RING_BYTES || head_y >= WATERFALL_HEIGHT) return false;
  if (new_rows == 0) return true;
  // Example: head_y 998 and new_rows 5 give rows 5 and first_run min(5, 2) = 2, so ring rows
  // 998–999 are uploaded, then 3 rows from offset 0 (rows 0–2).
  const std::size_t rows = std::min<std::size_t>(new_rows, WATERFALL_HEIGHT);
  // At most two runs: head_y to the end of the ring, then from row 0 on.
  const std::size_t first_run = std::min<std::size_t>(rows, WATERFALL_HEIGHT - head_y);
  const std::size_t offset = std::size_t{head_y} * WATERFALL_WIDTH;
  upload(offset, ring.subspan(offset, first_run * WATERFALL_WIDTH));
  if (rows > first_run) upload(0, ring.first((rows - first_run) * WATERFALL_WIDTH));
  dispatch(head_y);
  return true;
}

void WaterfallComputePipeline::upload(std::size_t offset, std::span<const std::uint8_t> bytes) const {
  if (bytes.empty()) return;
  glBindBuffer(GL_COPY_WRITE_BUFFER, intensity_buffer_);
  glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()),
                  bytes.data());
}

void WaterfallComputePipeline::dispatch(std::uint32_t head_y) const {
  glBindBuffer(GL_COPY_WRITE_BUFFER, uniform_buffer_);
  // Only the first 4 bytes of the 16-byte block change; the padding stays zero from build.
  glBufferSubData(GL_COPY_WRITE_BUFFER, 0, sizeof(head_y), &head_y);

  GLint previous_program = 0;
  // The current program is saved and restored after the pass, so the caller's draw state is
  // unchanged.
  glGetIntegerv(GL_CURRENT_PROGRAM, &previous_program);
  glUseProgram(program_);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, INTENSITY_BINDING, intensity_buffer_);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, COLORMAP_BINDING, colormap_buffer_);
  glBindBufferBase(GL_UNIFORM_BUFFER, HEAD_BINDING, uniform_buffer_);
  // Binds level 0 of the whole (non-layered) texture as write-only RGBA8, matching the shader's
  // rgba8 image format and the texture's storage.
  glBindImageTexture(TEXTURE_IMAGE_UNIT, texture_, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA8);
  glDispatchCompute(GROUPS_X, GROUPS_Y, 1);
  // Image stores are incoherent: order them before the next pass, the renderer's sampling and reads.
  glMemoryBarrier(GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT | GL_TEXTURE_UPDATE_BARRIER_BIT);
  glUseProgram(static_cast<GLuint>(previous_program));
}

}  // namespace rigpanel::graphics
