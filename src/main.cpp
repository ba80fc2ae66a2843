// Start-up: settings, the logging sink, the four channels, the two worker threads, then the window
// until it closes.
#include <string>
#include <utility>

#include "app/channel.h"
#include "app/exit.h"
#include "app/logging.h"
#include "cat/manager.h"
#include "scope/waterfall_reader.h"
#include "settings/settings.h"
#include "ui/shell/app.h"
#include "ui/shell/window.h"

namespace {

constexpr const char* APP_TITLE = "Rigpanel v1.0.0";
constexpr int WINDOW_WIDTH = 1704;
constexpr int WINDOW_HEIGHT = 1000;

constexpr std::size_t CONSOLE_CAPACITY = 500;
constexpr std::size_t RADIO_FRAME_CAPACITY = 100;
constexpr std::size_t RADIO_STATE_CAPACITY = 2;
constexpr std::size_t CAT_COMMAND_CAPACITY = 20;

int run() {
  using namespace rigpanel;

  settings::LoadOutcome loaded = settings::load_settings("config.toml");
  settings::AppSettings& config = loaded.settings;

  auto [console_tx, console_rx] = make_channel<std::string>(CONSOLE_CAPACITY);
  install_app_logger(std::move(console_tx), level_from_console_level(config.console_level));
  // Nothing could be logged while the settings were read; say now why the file was not used.
  if (loaded.warning) logger("rigpanel::settings")->warn("{}", *loaded.warning);

  auto [radio_frame_tx, radio_frame_rx] = make_channel<scope::RadioFrame>(RADIO_FRAME_CAPACITY);
  scope::WaterfallReader::spawn(config.spi_description, std::move(radio_frame_tx));

  auto [radio_state_tx, radio_state_rx] = make_channel<cat::RadioState>(RADIO_STATE_CAPACITY);
  auto [cat_command_tx, cat_command_rx] = make_channel<cat::CatCommand>(CAT_COMMAND_CAPACITY);
  cat::manager::start_cat_thread(config.cat1_port, config.cat1_baudrate, config.cat1_poll_ms, config.cat_init_delay_ms,
                                 {config.cat_init_macro_1, config.cat_init_macro_2, config.cat_init_macro_3,
                                  config.cat_init_macro_4, config.cat_init_macro_5},
                                 std::move(radio_state_tx), std::move(cat_command_rx));

  std::unique_ptr<ui::AppFactory> factory = ui::create_app(std::move(cat_command_tx), std::move(radio_frame_rx),
                                                           std::move(radio_state_rx), std::move(console_rx),
                                                           std::move(config));
  std::optional<std::string> error =
      ui::run_shell(ui::WindowOptions{APP_TITLE, WINDOW_WIDTH, WINDOW_HEIGHT, true}, *factory);
  if (error) {
    report_error(*error);
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  // The worker threads are still running and are never joined: leave without running any static
  // destructor under them, once the window is gone and what was written is out.
  rigpanel::exit_now(run());
}
