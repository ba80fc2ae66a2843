#pragma once
// What every region works with besides its own state: the panel's copy of the radio's state, the
// working settings, the command channel to the CAT thread and the baked fonts. The application
// holds the one instance; a test builds its own.
#include "app/channel.h"
#include "cat/commands.h"
#include "cat/radio_state.h"
#include "settings/settings.h"
#include "ui/widgets/fonts.h"

namespace rigpanel::ui {

struct SharedState {
  cat::RadioState radio_state;     // the right panel writes it at once (A / B, LEVEL, the sliders)
  settings::AppSettings settings;  // the quick-memory bar writes its quick memories
  Sender<cat::CatCommand> cat_command_tx;
  Fonts fonts;  // for a frame that brings none
};

}  // namespace rigpanel::ui
