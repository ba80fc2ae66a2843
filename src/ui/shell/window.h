#pragma once
// The window shell: SDL2 window, one OpenGL context, Dear ImGui, and the idle-friendly frame loop.
//
// `run_shell` opens the window, asks the factory once for the application, then draws a frame
// whenever input arrives or the application's repaint request falls due, and sleeps in
// SDL_WaitEventTimeout in between. It returns when the window is closed: nothing on success, the
// reason on failure (no display, no GL context, ...).
#include <memory>
#include <optional>
#include <string>

#include "ui/widgets/frame_context.h"

struct ImGuiContext;

namespace rigpanel::ui {

struct WindowOptions {
  std::string title;
  int width = 0;   // inner size in points
  int height = 0;
  bool maximized = false;
};

// What the factory gets: the GUI toolkit's context (for the fonts) and the render state when the
// window runs on a 4.3 core context.
struct CreationContext {
  ImGuiContext* imgui = nullptr;
  const RenderState* render_state = nullptr;
};

// The shell's application: one update per frame.
class App {
 public:
  virtual ~App() = default;
  virtual void update(FrameContext& frame) = 0;
  // Called before a frame whose scale differs from the one the fonts were last baked for. Returns
  // true when the font atlas was rebuilt, so the shell uploads it again.
  virtual bool bake_fonts(float /*pixels_per_point*/) { return false; }
};

// One-shot factory: the captured channel ends move into the application it builds.
class AppFactory {
 public:
  virtual ~AppFactory() = default;
  virtual std::unique_ptr<App> create(CreationContext& context) = 0;
};

// Runs until the window closes. The application is destroyed before the GL context goes.
std::optional<std::string> run_shell(const WindowOptions& options, AppFactory& factory);

}  // namespace rigpanel::ui
