#pragma once
// Settings shared by every connection of the logbook, to either database.
namespace rigpanel::logbook {

// A database held by another process makes a statement wait this long before it fails.
inline constexpr int BUSY_TIMEOUT_MS = 5000;

}  // namespace rigpanel::logbook
