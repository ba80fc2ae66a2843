#pragma once
// SDL's own messages go through the program's logging like every other record, never to standard
// error.
namespace rigpanel::ui {

// Hands SDL's log output to the "rigpanel::ui::shell" logger, and lets SDL pass on every message
// that logger's level lets through. Safe before SDL_Init.
void route_sdl_log();

}  // namespace rigpanel::ui
