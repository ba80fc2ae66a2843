// Stand-ins for the panels and tabs that are not in this build yet, so the window lays out and runs.
// Each one goes when its real panel lands in its own file.
#include "ui/panels.h"

namespace rigpanel::ui {


}  // namespace rigpanel::ui
