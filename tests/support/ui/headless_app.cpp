/*
 * Builds the whole application on the harness's own context, with its quick memories saved in the
 * temp folder, then runs it through bare harness frames that each call body.
 */
#include "support/ui/headless_app.h"

#include <utility>

namespace rigpanel::ui::test {

HeadlessApp::HeadlessApp() { h.bare_gestures(true); }

RigpanelApp& HeadlessApp::build(AppSettings settings, const ChannelCapacities& capacities) {
  CreationContext context{h.context(), nullptr};
  app = make_app(ends, std::move(settings), context, dir.path(), capacities);
  app->top.quick_memory_bar.config_path = dir / "config.toml";
  return *app;
}

void HeadlessApp::run(int frames) {
  for (int i = 0; i < frames; ++i) h.frame_bare(body);
}

}  // namespace rigpanel::ui::test
