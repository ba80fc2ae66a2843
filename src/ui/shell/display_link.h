#pragma once
// The window's link to the display server: SDL's video started on X11, or else on Wayland, and how a
// link that breaks ends the program ("Error: " and status 1 on both).
#include <optional>
#include <string>

struct SDL_Window;

namespace rigpanel::ui {

// Starts SDL's video subsystem on X11, or on Wayland when no X display opens; nothing on success, the
// reason otherwise. On X11 a connection lost later ends the process at once with "Error: " and
// status 1 (Xlib allows no return to the program from that).
std::optional<std::string> start_video();

// Whether the video runs on Wayland.
bool on_wayland();

// Why the window's Wayland connection broke, or nothing while it holds. SDL reports a broken
// connection as an ordinary quit, so the loop asks here when it ends.
std::optional<std::string> lost_connection(SDL_Window* window);

}  // namespace rigpanel::ui
