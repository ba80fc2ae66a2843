#include "ui/shell/app.h"

#include <utility>

namespace rigpanel::ui {
namespace {

// The GPU waterfall on the shell's context, its texture filled from the whole ring (the weakest
// colour) so the first frame shows it; none when GL refuses it.
std::unique_ptr<graphics::WaterfallComputePipeline> make_waterfall_pipeline(const AppSettings& settings,
                                                                            std::span<const std::uint8_t> ring) {
  auto pipeline = graphics::WaterfallComputePipeline::create(settings.waterfall_palette_hex, settings.waterfall_vmin,
                                                            settings.waterfall_vmax);
  if (pipeline) pipeline->compute(0, 0, ring);
  return pipeline;
}

}  // namespace

RigpanelApp::RigpanelApp(Sender<CatCommand> cat_command_tx_in, Receiver<RadioFrame> radio_frame_rx_in,
                         Receiver<RadioState> radio_state_rx_in, Receiver<std::string> console_rx_in,
                         AppSettings settings_in, CreationContext& context, const std::filesystem::path& work_dir)
    : radio_frame_rx(std::move(radio_frame_rx_in)),
      radio_state_rx(std::move(radio_state_rx_in)),
      console_rx(std::move(console_rx_in)),
      // 7. The radio state is the one the CAT thread also starts from.
      shared{.radio_state = RadioState::default_state(),
             .settings = std::move(settings_in),
             .cat_command_tx = std::move(cat_command_tx_in),
             .fonts = {}} {
  // 1. Render state: shared with the shell's renderer, nothing created here.
  if (context.render_state) render_state = *context.render_state;
  // 2. Fonts, in force from the first frame.
  if (context.imgui) ImGui::SetCurrentContext(context.imgui);
  shared.fonts.rebuild_for_scale(*ImGui::GetIO().Fonts, 1.0f);
  // 3 and 6. The scope's buffers and every region's small states take their start values as they are
  // made: the RF ring every row at the weakest level, the tuning step 1000 Hz, the level throttle
  // 10 s back so that the first throttled level command goes out at once.
  // 4. The GPU waterfall, only with a render state; the palette is not read otherwise.
  if (render_state) waterfall_pipeline = make_waterfall_pipeline(shared.settings, scope.waterfall_intensities);
  // 5. Quick-memory slots.
  fill_quick_slots(shared.settings.quick_memories, top.quick_slots_a, top.quick_slots_b);
  // 9. Memory folder.
  memory_tab = tabs::memory::make_memory_tab(work_dir);
  // 10. Logbook.
  log_tab = tabs::log::LogTab::open(work_dir);
}

RigpanelApp::~RigpanelApp() = default;

bool RigpanelApp::bake_fonts(float pixels_per_point) {
  return shared.fonts.rebuild_for_scale(*ImGui::GetIO().Fonts, pixels_per_point);
}

RigpanelAppFactory::RigpanelAppFactory(Sender<CatCommand> cat_command_tx, Receiver<RadioFrame> radio_frame_rx,
                                       Receiver<RadioState> radio_state_rx, Receiver<std::string> console_rx,
                                       AppSettings settings)
    : cat_command_tx_(std::move(cat_command_tx)),
      radio_frame_rx_(std::move(radio_frame_rx)),
      radio_state_rx_(std::move(radio_state_rx)),
      console_rx_(std::move(console_rx)),
      settings_(std::move(settings)) {}

std::unique_ptr<App> RigpanelAppFactory::create(CreationContext& context) {
  return std::make_unique<RigpanelApp>(std::move(cat_command_tx_), std::move(radio_frame_rx_),
                                       std::move(radio_state_rx_), std::move(console_rx_), std::move(settings_),
                                       context);
}

std::unique_ptr<AppFactory> create_app(Sender<CatCommand> cat_command_tx, Receiver<RadioFrame> radio_frame_rx,
                                       Receiver<RadioState> radio_state_rx, Receiver<std::string> console_rx,
                                       AppSettings settings) {
  return std::make_unique<RigpanelAppFactory>(std::move(cat_command_tx), std::move(radio_frame_rx),
                                              std::move(radio_state_rx), std::move(console_rx),
                                              std::move(settings));
}

}  // namespace rigpanel::ui
