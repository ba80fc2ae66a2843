#pragma once
// The window's application object: everything the GUI thread keeps between frames.
//
// `create_app` captures the channel ends and the settings that `main` hands over and, called once
// by the window shell after the window and its renderer exist, builds the `RigpanelApp`. Its
// `update` (ui/shell/update.cpp) runs once per frame.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <imgui.h>

#include "app/channel.h"
#include "cat/commands.h"
#include "cat/radio_state.h"
#include "graphics/renderer.h"
#include "scope/waterfall_reader.h"
#include "settings/settings.h"
#include "ui/left/panel.h"
#include "ui/scope/frame_sizes.h"
#include "ui/tabs/console/tab.h"
#include "ui/tabs/log/tab.h"
#include "ui/tabs/memory/tab.h"
#include "ui/top/quick_memory_bar.h"
#include "ui/top/tab_bar.h"
#include "ui/widgets/app_interface.h"
#include "ui/widgets/fonts.h"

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
  Sender<CatCommand> cat_command_tx;
  Receiver<std::string> console_rx;
  std::deque<std::string> console_lines;
  std::optional<RenderState> render_state;
  std::unique_ptr<graphics::WaterfallComputePipeline> waterfall_pipeline;  // only with a render state
  std::vector<std::uint8_t> waterfall_intensities;
  std::deque<std::array<std::uint8_t, AF_BINS>> af_waterfall_rows;
  std::optional<ImTextureID> af_waterfall_texture;
  AppSettings settings;
  RadioState radio_state;
  tabs::memory::MemoryTab memory_tab;
  tabs::log::LogTab log_tab;
  QuickSlotRow quick_slots_a;
  QuickSlotRow quick_slots_b;
  QuickMemoryBarState quick_memory_bar;

  // Plain values.
  std::uint64_t waterfall_head = 0;
  std::array<std::uint8_t, RF_BINS> spectrum_line{};
  std::array<float, RF_BINS> spectrum_smoothed{};
  std::array<std::uint8_t, AF_BINS> af_line{};
  std::array<float, AF_BINS> af_smoothed{};
  std::array<std::uint8_t, AF_WAVEFORM_BYTES> af_waveform{};
  float smeter_smoothed = -127.0f;
  std::chrono::steady_clock::time_point level_sent_at;
  std::uint64_t tuning_step_index = 2;
  std::uint64_t scan_level_index = 0;
  float tuning_knob_angle = 0.0f;
  std::uint32_t af_scope_time_ms = 1;
  std::uint8_t af_scope_att_db = 0;
  std::uint8_t af_scope_level_db = 0;
  bool scope_initialised = false;
  bool af_row_toggle = false;
  MainTab selected_tab = MainTab::Spectrum;
  // What the previous frame asked for; decides the smoothing's frame time.
  std::optional<std::chrono::milliseconds> repaint_requested;

  // What the CONSOLE tab keeps between frames so that its cost does not grow with the history.
  tabs::console::ConsoleView console_view;
  // Lines appended to console_lines since start; lets the console view tell what is new.
  std::uint64_t console_appended = 0;
  Fonts fonts;
  LeftPanelState left_panel;  // the audio waterfall texture; released first, while GL is current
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
