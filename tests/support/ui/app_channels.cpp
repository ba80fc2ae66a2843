/*
 * Builds a RigpanelApp on four new channels sized by capacities. The application gets the command
 * sender and the receivers of the frame, state and console feeds, while the opposite ends replace
 * whatever ends held, so the test plays the radio side.
 */
#include "support/ui/app_channels.h"

#include <utility>

namespace rigpanel::ui::test {

std::unique_ptr<RigpanelApp> make_app(AppEnds& ends, AppSettings settings, CreationContext& context,
                                      const std::filesystem::path& work_dir, const ChannelCapacities& capacities) {
  auto [cmd_tx, cmd_rx] = make_channel<CatCommand>(capacities.commands);
  auto [frame_tx, frame_rx] = make_channel<RadioFrame>(capacities.frames);
  auto [state_tx, state_rx] = make_channel<RadioState>(capacities.states);
  auto [console_tx, console_rx] = make_channel<std::string>(capacities.console);
  ends.commands = std::move(cmd_rx);
  ends.frames = std::move(frame_tx);
  ends.states = std::move(state_tx);
  ends.console = std::move(console_tx);
  return std::make_unique<RigpanelApp>(std::move(cmd_tx), std::move(frame_rx), std::move(state_rx),
                                       std::move(console_rx), std::move(settings), context, work_dir);
}

}  // namespace rigpanel::ui::test
