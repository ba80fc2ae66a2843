#pragma once
// What the window shell drives: an application it builds once through a factory and updates once
// per frame. Kept beside FrameContext, which is all it speaks of, so that an application's header
// names it without the shell's window code.
#include <memory>

#include "ui/widgets/frame_context.h"

struct ImGuiContext;

namespace rigpanel::ui {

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

}  // namespace rigpanel::ui
