#pragma once
// A real OpenGL 4.3 core context without a window (EGL surfaceless, Mesa llvmpipe here) drawing
// into an RGBA8 framebuffer of its own, so tests can render ImGui's draw data and read pixels.
// EGL is loaded at run time: the test programs link OpenGL itself but not libEGL.
#include <memory>
#include <string>

#include "ui/widgets/paint.h"

namespace rigpanel::ui::test {

class OffscreenGl {
 public:
  OffscreenGl(int width, int height);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  // Empty when the context and framebuffer are ready, else what failed.
  [[nodiscard]] const std::string& error() const { return error_; }

  // Binds the framebuffer and clears it to `colour` (opaque).
  void clear(Color32 colour) const;
  // The pixel at (x, y), y counted from the top as ImGui does.
  [[nodiscard]] Color32 pixel(int x, int y) const;

 private:
  struct Egl;
  std::unique_ptr<Egl> egl_;
  int width_;
  int height_;
  unsigned int framebuffer_ = 0;
  unsigned int colour_buffer_ = 0;
  std::string error_;
};

}  // namespace rigpanel::ui::test
