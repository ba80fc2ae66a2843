#pragma once
// A real OpenGL 4.3 core debug context without a window: EGL surfaceless (Mesa llvmpipe here), no X
// server and no environment variables needed. GL errors reported through KHR_debug are collected so
// a test can insist on none.
#include <cstdint>
#include <string>
#include <vector>

namespace rigpanel::graphics::test {

class EglContext {
 public:
  EglContext();
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  // Empty when the context is current, else what failed.
  [[nodiscard]] const std::string& error() const { return error_; }

  // Makes the context current again, or leaves the thread with no current context.
  bool make_current() const;
  void release_current() const;

  // Error messages GL reported since the last call, emptied by the call.
  std::vector<std::string> take_gl_errors();

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
  std::vector<std::string> gl_errors_;
};

// The RGBA8 pixels of level 0 of a 2D texture, top row (y = 0) first.
std::vector<std::uint8_t> read_texture_rgba(std::uintptr_t texture, int width, int height);

}  // namespace rigpanel::graphics::test
