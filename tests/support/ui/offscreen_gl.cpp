/*
 * Creates a windowless OpenGL 4.3 core context through a libEGL opened at run time, then a
 * framebuffer of the requested size backed by one RGBA8 renderbuffer. The constructor runs
 * Egl::open first and allocates GL objects only when open returned no message; any failure is kept
 * in error_ instead of thrown. clear and pixel rebind the framebuffer on every call, so bindings
 * made between calls do not matter. The destructor body deletes the GL objects while the context
 * is still current, because egl_ is destroyed only after that body.
 */
#include "support/ui/offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#ifndef GL_GLEXT_PROTOTYPES
// Makes glcorearb.h declare the GL functions as prototypes, so the constructor calls them directly
// instead of through loaded pointers.
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

namespace rigpanel::ui::test {

// Holds the EGL connection; only the two calls the destructor needs are kept as members, the rest
// stay local to open.
struct OffscreenGl::Egl {
  void* library = nullptr;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  decltype(&eglDestroyContext) destroy_context = nullptr;
  decltype(&eglMakeCurrent) make_current = nullptr;

  template <typename F>
  F load(const char* name) {
    return reinterpret_cast<F>(dlsym(library, name));
  }

  std::string open() {
    // RTLD_LOCAL keeps EGL's symbols out of the global namespace; every entry point is then looked
    // up from this handle with dlsym.
    library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return "libEGL.so.1 cannot be loaded";
    auto get_proc = load<decltype(&eglGetProcAddress)>("eglGetProcAddress");
    auto initialize = load<decltype(&eglInitialize)>("eglInitialize");
    auto bind_api = load<decltype(&eglBindAPI)>("eglBindAPI");
    auto create_context = load<decltype(&eglCreateContext)>("eglCreateContext");
    destroy_context = load<decltype(&eglDestroyContext)>("eglDestroyContext");
    make_current = load<decltype(&eglMakeCurrent)>("eglMakeCurrent");
    if (!get_proc || !initialize || !bind_api || !create_context || !destroy_context || !make_current) {
      return "libEGL lacks a core entry point";
    }
    // The surfaceless platform is an extension, reachable only through eglGetProcAddress.
    auto platform_display =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(get_proc("eglGetPlatformDisplayEXT"));
    if (platform_display == nullptr) return "no eglGetPlatformDisplayEXT";
    display = platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !initialize(display, nullptr, nullptr)) return "no surfaceless EGL display";
    if (!bind_api(EGL_OPENGL_API)) return "EGL cannot bind OpenGL";
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config and no surface are needed: the context only ever draws into the framebuffer object
    // made afterwards.
    context = create_context(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return "no OpenGL 4.3 core context";
    if (!make_current(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) return "the context cannot be made current";
    return {};
  }

  ~Egl() {
    if (context != EGL_NO_CONTEXT) {
      make_current(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      destroy_context(display, context);
    }
    // Neither the display is terminated nor the library closed: a terminated display lets Mesa unload
    // its driver, whose remaining allocations then show as leaks from an unknown module that no
    // suppression can name. The next fixture initialises the same display again.
  }
};

OffscreenGl::OffscreenGl(int width, int height) : egl_(std::make_unique<Egl>()), width_(width), height_(height) {
  error_ = egl_->open();
  // On failure framebuffer_ and colour_buffer_ stay 0, so the destructor deletes nothing.
  if (!error_.empty()) return;
  glGenRenderbuffers(1, &colour_buffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_buffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_buffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) error_ = "framebuffer incomplete";
}

OffscreenGl::~OffscreenGl() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_buffer_ != 0) glDeleteRenderbuffers(1, &colour_buffer_);
}

void OffscreenGl::clear(Color32 colour) const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

Color32 OffscreenGl::pixel(int x, int y) const {
  unsigned char px[4] = {};
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // GL counts rows from the bottom: with height 100, y 0 reads row 99.
  glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return Color32{px[0], px[1], px[2], px[3]};
}

}  // namespace rigpanel::ui::test
