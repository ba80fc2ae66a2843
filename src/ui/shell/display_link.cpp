#include "ui/shell/display_link.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "app/exit.h"

namespace rigpanel::ui {
namespace {

[[noreturn]] int x_connection_lost(Display* /*display*/) {
  report_error("the connection to the X display was lost");
  exit_now(1);
}

// SDL 2.26 dereferences the missing seat while it starts on a compositor without one (weston's
// headless back end) and dies; refuse such a compositor before SDL connects.
void note_seat(void* has_seat, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
               uint32_t /*version*/) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(has_seat) = true;
}
void ignore_removal(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

std::optional<std::string> wayland_unusable() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return std::string("no Wayland compositor to connect to");
  bool has_seat = false;
  const wl_registry_listener listener{note_seat, ignore_removal};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &has_seat);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return std::string("the Wayland compositor did not answer");
  if (!has_seat) return std::string("the Wayland compositor offers no input seat");
  return std::nullopt;
}

std::optional<std::string> start_driver(const char* driver) {
  // Named one at a time: without a name SDL quietly falls back to its invisible offscreen driver
  // when there is no display, and the program would run unseen instead of failing.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string(SDL_GetError());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> start_video() {
  std::optional<std::string> x11 = start_driver("x11");
  if (!x11) {
    XSetIOErrorHandler(x_connection_lost);
    return std::nullopt;
  }
  std::optional<std::string> wayland = wayland_unusable();
  if (!wayland) wayland = start_driver("wayland");
  if (!wayland) return std::nullopt;
  return "cannot start the video subsystem: " + *x11 + "; " + *wayland;
}

bool on_wayland() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "wayland") == 0;
}

std::optional<std::string> lost_connection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return std::nullopt;
  }
  const int error = wl_display_get_error(info.info.wl.display);
  if (error == 0) return std::nullopt;
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    const uint32_t code = wl_display_get_protocol_error(info.info.wl.display, &interface, nullptr);
    return "the Wayland compositor closed the connection (protocol error " + std::to_string(code) + " on " +
           (interface ? interface->name : "an unknown object") + ")";
  }
  return std::string("the connection to the Wayland compositor was lost: ") + std::strerror(error);
}

}  // namespace rigpanel::ui
