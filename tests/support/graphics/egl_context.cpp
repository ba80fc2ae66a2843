/*
 * Creates a windowless OpenGL 4.3 core debug context on Mesa's surfaceless EGL platform and stops
 * at the first failing step, leaving its reason in error_. A KHR_debug callback gathers error-type
 * messages into gl_errors_. take_gl_errors hands those over together with any pending glGetError
 * codes, and read_texture_rgba reads a texture back while keeping the caller's binding.
 */
#include "support/graphics/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glcorearb.h>

namespace rigpanel::graphics::test {
namespace {

void APIENTRY collect(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum /*severity*/, GLsizei length,
                        const GLchar* message, const void* user) {
  // Only error messages are kept; performance and other notices are dropped.
  if (type != GL_DEBUG_TYPE_ERROR) return;
  auto* errors = static_cast<std::vector<std::string>*>(const_cast<void*>(user));
  // A negative length means the message is null-terminated, so its length is measured instead.
  errors->emplace_back(message, length < 0 ? std::char_traits<char>::length(message) : std::size_t(length));
}

}  // namespace

EglContext::EglContext() {
  auto platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (platform_display == nullptr) {
    error_ = "no eglGetPlatformDisplayEXT";
    return;
  }
  EGLDisplay display = platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
    error_ = "no surfaceless EGL display";
    return;
  }
  // The display is kept once initialised, so release_current still works if the steps below fail.
  display_ = display;
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
    error_ = "EGL cannot bind OpenGL";
    return;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,       4,
                               EGL_CONTEXT_MINOR_VERSION,       3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_CONTEXT_OPENGL_DEBUG,        EGL_TRUE,
                               EGL_NONE};
  // No framebuffer config is given, since the context is only ever made current with no surface.
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    error_ = "no OpenGL 4.3 core context";
    return;
  }
  context_ = context;
  if (!make_current()) {
    error_ = "the context cannot be made current";
    return;
  }
  // Synchronous output runs the callback inside the failing GL call on this thread, so the message
  // is in gl_errors_ before that call returns.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(collect, &gl_errors_);
}

EglContext::~EglContext() {
  if (context_ != nullptr) {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  // The display is not terminated: that would let Mesa unload its driver, whose remaining
  // allocations then show as leaks from an unknown module that no suppression can name. The next
  // fixture initialises the same display again.
}

bool EglContext::make_current() const {
  return context_ != nullptr && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

void EglContext::release_current() const {
  if (display_ != nullptr) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::string> EglContext::take_gl_errors() {
  std::vector<std::string> out;
  out.swap(gl_errors_);
  while (const GLenum error = glGetError()) out.push_back("glGetError " + std::to_string(error));
  return out;
}

std::vector<std::uint8_t> read_texture_rgba(std::uintptr_t texture, int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  // Alignment 1 keeps rows tightly packed so they match the width*height*4 buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return pixels;
}

}  // namespace rigpanel::graphics::test
