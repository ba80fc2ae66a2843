#pragma once
// What one frame of the panel gets from the window shell and hands back to it.
//
// The shell (or the headless test harness) fills the inputs before `RigpanelApp::update` and reads
// the two requests afterwards: a new UI scale, applied from the next frame on, and the latest time
// by which the next frame must be drawn. Nothing here touches SDL or GL, so tests build one by hand.
#include <chrono>
#include <optional>

#include "ui/widgets/input.h"

namespace rigpanel::ui {

class Fonts;

// Present exactly when the window runs on an OpenGL 4.3 core context (compute shaders, storage
// buffers, image stores), the one context that the GUI renderer and the waterfall pass share.
struct RenderState {
  int gl_major = 0;
  int gl_minor = 0;
};

struct FrameContext {
  // --- filled by the shell ---
  // Current pixels per point; the screen size in points is what ImGui's DisplaySize holds.
  float pixels_per_point = 1.0f;
  // The window system's own scale (1 when it reports none).
  float native_pixels_per_point = 1.0f;
  // Optional GL render state; null without a 4.3 core context.
  const RenderState* render_state = nullptr;
  // The GUI renders through OpenGL on the context current on this thread, of whatever version, so
  // plain textures can be made; false in headless tests.
  bool gl_context = false;
  // The pointer of this frame with its gestures (raw wheel delta, touch, long touch).
  FrameInput input;
  // The application's baked fonts; set by the application itself before it draws.
  const Fonts* fonts = nullptr;

  // --- requests of this frame, read by the shell after update ---
  std::optional<float> new_pixels_per_point;
  std::optional<std::chrono::milliseconds> repaint_after;

  void set_pixels_per_point(float p) { new_pixels_per_point = p; }

  // The earliest of all requests made in one frame wins.
  void request_repaint_after(std::chrono::milliseconds delay) {
    if (!repaint_after || delay < *repaint_after) repaint_after = delay;
  }
};

}  // namespace rigpanel::ui
