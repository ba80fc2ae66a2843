/*
 * Opens SDL video, a window, an OpenGL context and ImGui through Session, then hands control to
 * Loop, which draws frames until a quit or close event sets its flag. Session records each piece
 * only once it is set up, so its destructor releases just those pieces, in reverse order, even
 * when open stops partway. Loop passes every SDL event to ImGui and also keeps its own wheel
 * travel and touch flag for the input snapshot. Each frame applies any scale the application asked
 * for in the previous frame, bakes the fonts again when the scale changed, and returns the
 * application's repaint delay. run_shell creates the application only after the session is open,
 * and the application is always destroyed before the session.
 */
#include "ui/shell/window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>
#include <chrono>

#include "app/clock.h"
#include "ui/shell/display_link.h"
#include "ui/shell/repaint_pacer.h"
#include "ui/shell/sdl_log.h"
#include "ui/widgets/keyboard_focus.h"

namespace rigpanel::ui {
namespace {

using Steady = std::chrono::steady_clock;  // not the injected rigpanel::Clock

// Used until the application has asked for anything.
constexpr std::chrono::milliseconds DEFAULT_REPAINT{1000};

// One context version to request, with the GLSL version line that is given to the ImGui renderer
// when that version is granted.
struct GlAttempt {
  int major;
  int minor;
  const char* glsl;
};
// 4.3 core is what the waterfall compute pass needs; without it the panel still runs, with no
// render state.
constexpr GlAttempt GL_ATTEMPTS[] = {{4, 3, "#version 430 core"}, {3, 2, "#version 150"}};

// Joins the failed step's name with SDL's last error message, so open can return it as its failure
// text.
std::string sdl_error(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Owns SDL, the window, the GL context and ImGui, and tears them down in reverse order.
class Session {
 public:
  // ImGui's backends go before the ImGui context, the ImGui context before the GL context, and the
  // GL context before the window it was made for.
  ~Session() {
    if (imgui_gl_) ImGui_ImplOpenGL3_Shutdown();
    if (imgui_sdl_) ImGui_ImplSDL2_Shutdown();
    if (imgui_) ImGui::DestroyContext(imgui_);
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_) SDL_Quit();
  }

  // Returns nothing on success or the failing step's message. On failure the members already set
  // stay set, so the destructor can release them. Window attributes must be set before the window
  // is created, context attributes before each context attempt, and the ImGui backends only once a
  // context is current.
  std::optional<std::string> open(const WindowOptions& options) {
    route_sdl_log();
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
    if (auto error = start_video()) return error;
    // Set only after video has started, so SDL_Quit is called only after a successful start.
    sdl_ = true;

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // SDL 2.26 on Wayland answers the compositor's first, maximized configure with the inner size, a
    // protocol error that ends the connection; maximized once it is shown, the window follows.
    const bool maximize_when_shown = options.maximized && on_wayland();
    if (options.maximized && !maximize_when_shown) flags |= SDL_WINDOW_MAXIMIZED;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               options.width, options.height, flags);
    if (!window_) return sdl_error("cannot create the window");
    if (maximize_when_shown) SDL_MaximizeWindow(window_);

    const char* glsl = nullptr;
    // Tries 4.3 core first, then 3.2, and stops at the first context created. If the driver
    // refuses 4.3, the result is a 3.2 context with "#version 150" and no render state.
    for (const GlAttempt& attempt : GL_ATTEMPTS) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
      gl_ = SDL_GL_CreateContext(window_);
      if (gl_) {
        glsl = attempt.glsl;
        if (attempt.major > 4 || (attempt.major == 4 && attempt.minor >= 3)) {
          render_state_ = RenderState{attempt.major, attempt.minor};
        }
        break;
      }
    }
    if (!gl_) return sdl_error("cannot create an OpenGL context");
    if (SDL_GL_MakeCurrent(window_, gl_) != 0) return sdl_error("cannot use the OpenGL context");
    SDL_GL_SetSwapInterval(1);  // refused under Xvfb; the loop paces itself anyway

    IMGUI_CHECKVERSION();
    imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no window geometry is kept between runs
    io.LogFilename = nullptr;
    enable_keyboard_navigation(imgui_);
    ImGui::StyleColorsDark();
    imgui_sdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    if (!imgui_sdl_) return std::string("cannot attach the GUI to the window");
    imgui_gl_ = ImGui_ImplOpenGL3_Init(glsl);
    if (!imgui_gl_) return std::string("cannot start the GUI renderer");
    return std::nullopt;
  }

  SDL_Window* window() const { return window_; }
  ImGuiContext* imgui() const { return imgui_; }
  // Null when only the fallback context was granted, so every user of the render state must handle
  // null.
  const RenderState* render_state() const { return render_state_ ? &*render_state_ : nullptr; }

 private:
  bool sdl_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  std::optional<RenderState> render_state_;
  ImGuiContext* imgui_ = nullptr;
  // Set only if each ImGui backend initialised, so the destructor shuts down only those that did.
  bool imgui_sdl_ = false;
  bool imgui_gl_ = false;
};

// The frame loop proper.
class Loop {
 public:
  Loop(Session& session, App& app) : session_(session), app_(app) {}

  // draw_frame returns the delay the application asked for, or the one-second default.
  void run() {
    SteadyClock clock;
    RepaintPacer pacer(clock);
    run_frame_loop(pacer, EventWait<Loop>(clock, *this), [this] { return draw_frame(); });
  }

  // SDL's event queue, for EventWait.
  bool wait(int timeout_ms) { return take(SDL_WaitEventTimeout(&event_, timeout_ms) == 1); }
  // Each event is handled as soon as it is taken, so quit_ and the wheel sum are up to date
  // whenever closing() is asked.
  bool poll() { return take(SDL_PollEvent(&event_) == 1); }
  [[nodiscard]] bool closing() const { return quit_; }

 private:
  bool take(bool came) {
    if (came) handle(event_);
    return came;
  }

  // ImGui always sees the event first. The switch only records what the loop needs besides that: a
  // quit, the summed wheel travel and whether the last press came from touch.
  void handle(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE &&
            event.window.windowID == SDL_GetWindowID(session_.window())) {
          quit_ = true;
        }
        break;
      case SDL_MOUSEWHEEL: {
        // The ImGui backend turns every wheel event into +-1; panels need the real travel.
        float y = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        // Summed across events until snapshot hands the total over and resets it, so two events of
        // 0.5 give 1.0 in the next frame.
        wheel_y_ += y;
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        // Kept until the next button press, so a drag that began with a touch still reads as
        // touch.
        from_touch_ = event.button.which == SDL_TOUCH_MOUSEID;
        break;
      default:
        break;
    }
  }

  std::chrono::milliseconds draw_frame() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(session_.window(), &ww, &wh);
    SDL_GL_GetDrawableSize(session_.window(), &dw, &dh);
    // Falls back to 1 when either width is zero, which avoids dividing by zero. For example, a
    // 2560-pixel drawable in a 1280-point window gives 2.0.
    float native = ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    if (SDL_GetWindowFlags(session_.window()) & SDL_WINDOW_MINIMIZED) dw = dh = 0;
    // fonts_baked_for_ is 0 only before the first bake, so the first frame starts at the native
    // scale.
    if (fonts_baked_for_ == 0.0f) ppp_ = native;  // the zoom starts at 1
    // A scale requested in the previous frame takes effect here, before the fonts and the display
    // size use it, so the whole frame uses one scale.
    if (pending_ppp_) {
      ppp_ = *pending_ppp_;
      pending_ppp_.reset();
    }
    ImGui_ImplOpenGL3_NewFrame();  // creates the renderer's objects on the first call
    // Fonts are baked again only when the scale changed. The texture is rebuilt only when the
    // application actually baked new fonts.
    if (ppp_ != fonts_baked_for_) {
      if (app_.bake_fonts(ppp_)) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
      }
      fonts_baked_for_ = ppp_;
    }
    ImGui_ImplSDL2_NewFrame();

    // ImGui units are the panel's points: the screen is the drawable in pixels over the scale.
    ImGuiIO& io = ImGui::GetIO();
    // For example, a 2560 x 1440 drawable at ppp_ 2.0 gives a 1280 x 720 point display.
    io.DisplaySize = ImVec2(static_cast<float>(dw) / ppp_, static_cast<float>(dh) / ppp_);
    io.DisplayFramebufferScale = ImVec2(ppp_, ppp_);
    // Rescales the backend's position by native / ppp_, so x 100 with native 2 and ppp_ 1.5
    // becomes 133.3. -FLT_MAX means there is no mouse and is left as it is.
    if (io.MousePos.x != -FLT_MAX && io.MousePos.y != -FLT_MAX) {
      io.MousePos = ImVec2(io.MousePos.x * native / ppp_, io.MousePos.y * native / ppp_);
    }
    // ImGui needs a positive DeltaTime, so a zero frame time is raised to a tiny positive one.
    io.DeltaTime = std::max(io.DeltaTime, 1e-6f);

    FrameContext frame;
    frame.pixels_per_point = ppp_;
    frame.native_pixels_per_point = native;
    frame.render_state = session_.render_state();
    frame.gl_context = true;
    // Taken after the mouse rescaling, so the gesture tracker sees positions in panel points.
    frame.input = gestures_.step(snapshot(io));

    ImGui::NewFrame();
    app_.update(frame);
    ImGui::Render();

    glViewport(0, 0, dw, dh);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(session_.window());

    // A request counts only if it is positive. It is applied at the start of the next frame,
    // because this frame's fonts and display size are already fixed.
    if (frame.new_pixels_per_point && *frame.new_pixels_per_point > 0.0f) {
      pending_ppp_ = frame.new_pixels_per_point;
    }
    // A frame that asks for nothing falls back to the default, even if an earlier frame asked for
    // a delay.
    return frame.repaint_after.value_or(DEFAULT_REPAINT);
  }

  // The wheel sum is handed over and reset here, so each wheel movement is reported in exactly one
  // snapshot.
  InputSnapshot snapshot(const ImGuiIO& io) {
    InputSnapshot snap;
    snap.pointer_inside = io.MousePos.x != -FLT_MAX && io.MousePos.y != -FLT_MAX;
    if (snap.pointer_inside) {
      snap.pointer_x = io.MousePos.x;
      snap.pointer_y = io.MousePos.y;
    }
    for (std::size_t i = 0; i < snap.buttons.size(); ++i) snap.buttons[i] = io.MouseDown[i];
    snap.wheel_y = wheel_y_;
    snap.from_touch = from_touch_;
    // The time comes from the steady clock, so changes to the wall clock do not affect gesture
    // timing.
    snap.time_ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch()).count();
    wheel_y_ = 0.0f;
    return snap;
  }

  Session& session_;
  App& app_;
  GestureTracker gestures_;
  float wheel_y_ = 0.0f;
  bool from_touch_ = false;
  bool quit_ = false;
  SDL_Event event_{};
  float ppp_ = 1.0f;
  float fonts_baked_for_ = 0.0f;
  std::optional<float> pending_ppp_;
};

}  // namespace

std::optional<std::string> run_shell(const WindowOptions& options, AppFactory& factory) {
  Session session;
  if (auto error = session.open(options)) return error;
  CreationContext context{session.imgui(), session.render_state()};
  std::unique_ptr<App> app = factory.create(context);
  Loop(session, *app).run();
  // If this returns an error, it is returned instead of success; app is a later local than
  // session, so it is still destroyed first.
  if (auto lost = lost_connection(session.window())) return lost;
  app.reset();  // its GL objects go while the context still exists
  return std::nullopt;
}

}  // namespace rigpanel::ui
