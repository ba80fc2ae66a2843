#pragma once
// The window's application object: everything the GUI thread keeps between frames.
//
// `create_app` captures the channel ends and the settings that `main` hands over and, called once
// by the window shell after the window and its renderer exist, builds the `RigpanelApp`. Its
// `update` (ui/shell/update.cpp) runs once per frame.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <imgui.h>

#include "app/channel.h"
#include "cat/commands.h"
#include "cat/radio_state.h"
#include "graphics/renderer.h"
#include "scope/waterfall_reader.h"
#include "settings/settings.h"
#include "ui/left/panel.h"
#include "ui/right/panel.h"
#include "ui/scope/state.h"
#include "ui/tabs/console/tab.h"
#include "ui/tabs/log/tab.h"
#include "ui/tabs/memory/tab.h"
#include "ui/top/state.h"
#include "ui/widgets/app_interface.h"
#include "ui/widgets/shared_state.h"

namespace rigpanel::ui {

using cat::CatCommand;
using cat::RadioState;
using scope::RadioFrame;
using settings::AppSettings;

class RigpanelApp final : public App {
 public:
  // Construction never fails: each step succeeds or leaves its part empty. `work_dir` is where the
  // memory folder is looked for and "log.db" lives (the working directory in the program).
  RigpanelApp(Sender<CatCommand> cat_command_tx, Receiver<RadioFrame> radio_frame_rx,
              Receiver<RadioState> radio_state_rx, Receiver<std::string> console_rx, AppSettings settings,
              CreationContext& context, const std::filesystem::path& work_dir = ".");
  ~RigpanelApp() override;

  void update(FrameContext& frame) override;
  bool bake_fonts(float pixels_per_point) override;

  // Channel ends and owned resources.
  Receiver<RadioFrame> radio_frame_rx;
  Receiver<RadioState> radio_state_rx;
  Receiver<std::string> console_rx;
  // The radio state, the settings, the command sender and the fonts that every region works with.
  SharedState shared;
  std::optional<RenderState> render_state;
  std::unique_ptr<graphics::WaterfallComputePipeline> waterfall_pipeline;  // only with a render state
  tabs::memory::MemoryTab memory_tab;
  tabs::log::LogTab log_tab;

  // Each region's state.
  ScopeState scope;
  tabs::console::ConsoleState console;
  TopState top;
  RightPanelState right;
  LeftPanelState left;  // holds the audio waterfall texture; released first, while GL is current

 private:
  // What the previous frame asked for; decides the smoothing's frame time.
  std::optional<std::chrono::milliseconds> repaint_requested_;
};

// The one-shot factory of the window shell.
class RigpanelAppFactory final : public AppFactory {
 public:
  RigpanelAppFactory(Sender<CatCommand> cat_command_tx, Receiver<RadioFrame> radio_frame_rx,
                     Receiver<RadioState> radio_state_rx, Receiver<std::string> console_rx,
                     AppSettings settings);
  std::unique_ptr<App> create(CreationContext& context) override;

 private:
  Sender<CatCommand> cat_command_tx_;
  Receiver<RadioFrame> radio_frame_rx_;
  Receiver<RadioState> radio_state_rx_;
  Receiver<std::string> console_rx_;
  AppSettings settings_;
};

// The application factory that `main` hands to the window shell.
std::unique_ptr<AppFactory> create_app(Sender<CatCommand> cat_command_tx, Receiver<RadioFrame> radio_frame_rx,
                                       Receiver<RadioState> radio_state_rx, Receiver<std::string> console_rx,
                                       AppSettings settings);

}  // namespace rigpanel::ui
