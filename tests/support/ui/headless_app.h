#pragma once
// The whole application at the design canvas in a temp folder, drawn through the harness without
// its window, the far ends of its channels kept here:
//
//   HeadlessApp a;
//   a.build();                     // after the folder holds what construction should find
//   a.app->top.selected_tab = MainTab::Log;
//   a.run(3);                      // windows settle their sizes over the first frames
//   a.h.click(a.h.item("tab_memory").centre(), a.body);
#include <memory>
#include <vector>

#include "cat/commands.h"
#include "support/temp_dir.h"
#include "support/ui/app_channels.h"
#include "support/ui/harness.h"
#include "ui/shell/app.h"

namespace rigpanel::ui::test {

struct HeadlessApp {
  // The harness's gestures run bare frames: RigpanelApp::update lays out windows of its own.
  HeadlessApp();

  // Makes the application on a context of the harness's own (it bakes its fonts into the context's
  // atlas, so from then on only the application's fonts are valid, not h.fonts()), saving its
  // quick memories into the temp folder.
  RigpanelApp& build(AppSettings settings = {}, const ChannelCapacities& capacities = {});
  // `frames` frames of `body`.
  void run(int frames);
  // The commands the application sent since the last call, oldest first.
  [[nodiscard]] std::vector<cat::CatCommand> sent() { return drain(ends.commands); }

  // Declared in this order so that the application goes before the context and the folder.
  rigpanel::test::TempDir dir{"rigpanel_app"};
  UiHarness h{ImVec2(DESIGN_WIDTH, DESIGN_HEIGHT), FontAtlas::Own};
  AppEnds ends;
  std::unique_ptr<RigpanelApp> app;
  FrameContext frame_context;  // the last frame's
  // One frame of the application with a fresh frame context holding the harness's input.
  Body body = [this] {
    frame_context = FrameContext{};
    frame_context.input = h.input();
    app->update(frame_context);
  };
};

}  // namespace rigpanel::ui::test
