#pragma once
// The application on channels made here, the far end of each kept by the caller: the shape every
// whole-application test and benchmark starts from.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "app/channel.h"
#include "ui/shell/app.h"

namespace rigpanel::ui::test {

struct ChannelCapacities {
  std::size_t commands = 20;
  std::size_t frames = 100;
  std::size_t states = 2;
  std::size_t console = 500;
};

// What the radio side holds: the commands the application sends, and the three feeds into it.
struct AppEnds {
  Receiver<CatCommand> commands;
  Sender<RadioFrame> frames;
  Sender<RadioState> states;
  Sender<std::string> console;
};

[[nodiscard]] std::unique_ptr<RigpanelApp> make_app(AppEnds& ends, AppSettings settings, CreationContext& context,
                                                    const std::filesystem::path& work_dir,
                                                    const ChannelCapacities& capacities = {});

}  // namespace rigpanel::ui::test
