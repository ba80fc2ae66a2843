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

#include "ui/widgets/app_interface.h"
#include "ui/widgets/frame_context.h"

namespace rigpanel::ui {

struct WindowOptions {
  std::string title;
  int width = 0;   // inner size in points
  int height = 0;
  bool maximized = false;
};

// Runs until the window closes. The application is destroyed before the GL context goes.
std::optional<std::string> run_shell(const WindowOptions& options, AppFactory& factory);

}  // namespace rigpanel::ui
