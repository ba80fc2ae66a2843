#include "ui/shell/sdl_log.h"

#include <SDL_log.h>

#include "app/logging.h"

namespace rigpanel::ui {
namespace {

spdlog::level::level_enum level_of(SDL_LogPriority priority) {
  switch (priority) {
    case SDL_LOG_PRIORITY_VERBOSE: return spdlog::level::trace;
    case SDL_LOG_PRIORITY_DEBUG: return spdlog::level::debug;
    case SDL_LOG_PRIORITY_WARN: return spdlog::level::warn;
    case SDL_LOG_PRIORITY_ERROR:
    case SDL_LOG_PRIORITY_CRITICAL: return spdlog::level::err;
    default: return spdlog::level::info;
  }
}

SDL_LogPriority priority_of(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace: return SDL_LOG_PRIORITY_VERBOSE;
    case spdlog::level::debug: return SDL_LOG_PRIORITY_DEBUG;
    case spdlog::level::info: return SDL_LOG_PRIORITY_INFO;
    case spdlog::level::warn: return SDL_LOG_PRIORITY_WARN;
    case spdlog::level::err: return SDL_LOG_PRIORITY_ERROR;
    default: return SDL_LOG_PRIORITY_CRITICAL;
  }
}

void log_through_logger(void* logger_handle, int /*category*/, SDL_LogPriority priority, const char* message) {
  static_cast<spdlog::logger*>(logger_handle)->log(level_of(priority), "{}", message ? message : "");
}

}  // namespace

void route_sdl_log() {
  // The logger is never destroyed, so SDL may hold on to it until the process ends.
  spdlog::logger* shell = logger("rigpanel::ui::shell").get();
  // SDL's own per-category defaults would hide its errors; the logger's level filters instead.
  SDL_LogSetAllPriority(priority_of(shell->level()));
  SDL_LogSetOutputFunction(log_through_logger, shell);
}

}  // namespace rigpanel::ui
