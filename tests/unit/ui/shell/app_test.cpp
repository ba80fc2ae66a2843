/*
 * Tests the application shell: quick-memory slot filling and tab labels as pure functions, then a
 * whole app built by test::make_app in a temp directory with a headless ImGui context at the 1704
 * × 1000 design canvas. Each frame() runs NewFrame, update and Render, so a test drives state
 * through the channel ends, the ImGui IO struct or the app's public regions. It then reads back
 * the app, the FrameContext outputs or the rendered draw lists. Tests that need GL create an
 * offscreen context before building.
 */
#include "ui/shell/app.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "support/temp_dir.h"
#include "support/ui/app_channels.h"
#include "support/ui/offscreen_gl.h"

namespace rigpanel::ui {
namespace {

namespace fs = std::filesystem;

// Positions 1 to 5 map to row A at index pos − 1, and 6 to 10 to row B at index pos − 6. Positions
// 0 and 11 are dropped, and the later entry at position 3 replaces the earlier one. Slots without
// an entry are cleared, so the stale A1 goes.
TEST(FillQuickSlots, PositionsOutsideOneToTenAreSkippedAndTheLaterOneWins) {
  std::vector<settings::QuickMemory> memories = {
      {0, 1000000, "AM"}, {3, 7074000, "USB"}, {3, 7040000, "CW-U"}, {11, 50313000, "USB"}};
  QuickSlotRow a, b;
  a[0] = QuickSlot{1, "stale"};
  fill_quick_slots(memories, a, b);
  for (std::size_t i = 0; i < QUICK_SLOTS_PER_VFO; ++i) {
    if (i == 2) {
      EXPECT_EQ(a[i], (QuickSlot{7040000, "CW-U"}));
    } else {
      EXPECT_FALSE(a[i]) << "A" << i + 1;
    }
    EXPECT_FALSE(b[i]) << "B" << i + 6;
  }

  // The edge positions 1, 5, 6 and 10 land on the first and last slot of each row.
  fill_quick_slots({{1, 3573000, "USB"}, {5, 14074000, "USB"}, {6, 21074000, "USB"}, {10, 28074000, "LSB"}}, a, b);
  EXPECT_EQ(a[0], (QuickSlot{3573000, "USB"}));
  EXPECT_EQ(a[4], (QuickSlot{14074000, "USB"}));
  EXPECT_EQ(b[0], (QuickSlot{21074000, "USB"}));
  EXPECT_EQ(b[4], (QuickSlot{28074000, "LSB"}));
}

TEST(MainTabLabels, FollowTheTabBarOrder) {
  EXPECT_STREQ(main_tab_label(MainTab::Spectrum), "SPECTRUM");
  EXPECT_STREQ(main_tab_label(MainTab::Memory), "MEMORY");
  EXPECT_STREQ(main_tab_label(MainTab::Log), "LOG");
  EXPECT_STREQ(main_tab_label(MainTab::Console), "CONSOLE");
}

// A headless ImGui context at the design canvas with the application built in a temp directory.
class AppHarness : public ::testing::Test {
 protected:
  // A null IniFilename keeps ImGui from reading or writing an ini file between tests.
  void SetUp() override {
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1704, 1000);
    io.DeltaTime = 1.0f / 60.0f;
  }
  // The app is released while the ImGui context still exists.
  void TearDown() override {
    app_.reset();
    ImGui::DestroyContext(ctx_);
  }

  // A null render_state builds the app without a GPU waterfall pipeline, as the construction test
  // checks.
  RigpanelApp& build(AppSettings settings = {}, const RenderState* render_state = nullptr) {
    CreationContext context{ctx_, render_state};
    app_ = test::make_app(ends_, std::move(settings), context, dir_.path());
    return *app_;
  }

  void frame() {
    ImGui::NewFrame();
    // A fresh FrameContext, so outputs such as repaint_after and new_pixels_per_point reflect only
    // this frame.
    frame_ = FrameContext{};
    app_->update(frame_);
    ImGui::Render();
  }

  // Declared first, so the temp directory outlives every other member.
  rigpanel::test::TempDir dir_{"rigpanel_app"};
  ImGuiContext* ctx_ = nullptr;
  std::unique_ptr<RigpanelApp> app_;
  FrameContext frame_;
  test::AppEnds ends_;
};

TEST_F(AppHarness, ConstructionStartsFromTheDocumentedValues) {
  AppSettings settings;
  settings.quick_memories = {{2, 7074000, "USB"}, {7, 14074000, "LSB"}};
  settings.waterfall_palette_hex = {"not a colour"};  // never read without a render state
  RigpanelApp& app = build(settings);

  // What it is handed and what it opens: the settings as given, the radio's start state, no GPU
  // waterfall without a render state, the quick memories on their buttons, the logbook in the
  // working directory.
  EXPECT_EQ(app.shared.settings, settings);
  EXPECT_EQ(app.shared.radio_state, RadioState::default_state());
  EXPECT_FALSE(app.render_state);
  EXPECT_FALSE(app.waterfall_pipeline);
  EXPECT_EQ(app.top.quick_slots_a[1], (QuickSlot{7074000, "USB"}));
  EXPECT_EQ(app.top.quick_slots_b[1], (QuickSlot{14074000, "LSB"}));
  EXPECT_TRUE(app.log_tab.store);
  EXPECT_TRUE(fs::exists(dir_ / "log.db"));

  // The regions at their start: the spectrum shown, tuning in 1000 Hz steps from S1, the first level
  // command free to go, no scope frame yet, an empty console, no audio waterfall texture without GL.
  EXPECT_EQ(app.top.selected_tab, MainTab::Spectrum);
  EXPECT_EQ(app.right.tuning_step_index, 2u);
  EXPECT_EQ(app.right.scan_level_index, 0u);
  EXPECT_LE(app.right.level_sent_at, std::chrono::steady_clock::now() - std::chrono::seconds(10));
  EXPECT_FALSE(app.scope.scope_initialised);
  EXPECT_EQ(app.scope.waterfall_intensities.size(), 852000u);
  EXPECT_EQ(app.scope.smeter_smoothed, -127.0f);
  EXPECT_TRUE(app.console.console_lines.empty());
  EXPECT_EQ(app.console.appended, 0u);
  EXPECT_FALSE(app.left.af_waterfall_texture.id());
  EXPECT_EQ(app.left.af_scope_time_ms, 1u);
}

TEST_F(AppHarness, ARenderStateGivesTheWaterfallPipeline) {
  test::OffscreenGl gl(64, 64);  // a real 4.3 core context, current on this thread
  ASSERT_EQ(gl.error(), "");
  // The GL version the app is told, matching the offscreen 4.3 core context.
  RenderState state{4, 3};
  RigpanelApp& app = build({}, &state);
  ASSERT_TRUE(app.render_state);
  ASSERT_TRUE(app.waterfall_pipeline);
  EXPECT_NE(app.waterfall_pipeline->texture_id(), 0u);
  EXPECT_EQ(app.scope.waterfall_intensities.size(), 852000u);
  app_.reset();  // its GL objects go while the context exists
}

TEST_F(AppHarness, AnUnopenableLogbookLeavesTheTabWithoutAStore) {
  fs::create_directory(dir_ / "log.db");  // a directory cannot be opened as a database
  RigpanelApp& app = build();
  EXPECT_FALSE(app.log_tab.store);
}

TEST_F(AppHarness, FirstFrameKeepsTheScaleShowsSpectrumAndAsksForTheNextFrame) {
  RigpanelApp& app = build();
  frame();
  EXPECT_EQ(app.top.selected_tab, MainTab::Spectrum);
  EXPECT_EQ(app.shared.radio_state, RadioState::default_state());
  EXPECT_TRUE(app.console.console_lines.empty());
  EXPECT_FALSE(frame_.new_pixels_per_point);  // 1704 x 1000 at 1.0 already fits
  ASSERT_TRUE(frame_.repaint_after);
  // 66 ms is 1000/15 = 66.7, truncated.
  EXPECT_EQ(frame_.repaint_after->count(), 66);  // the template's 15 fps
  EXPECT_FALSE(ends_.commands.try_recv());              // nothing is sent on its own
}

// At 3000 fps, the measured 0.005 s is expected to drive the step (k = 0.1, so -127 becomes -121).
// At 15 and 1000 fps, the step uses 1/60 s (k = 1/3, so -127 becomes -107) despite the measured
// 0.066 and 0.03 s.
TEST_F(AppHarness, SmoothingTakesTheMeasuredFrameTimeOnlyAfterARepaintAtOnce) {
  struct Case {
    std::uint32_t fps;
    float measured_s;
    float smoothing_dt;
  };
  // The S-meter rises by 20 x dt of the remaining distance in a frame, all of it from dt = 0.05 s.
  const Case cases[] = {{15, 0.066f, 1.0f / 60.0f}, {3000, 0.005f, 0.005f}, {1000, 0.03f, 1.0f / 60.0f}};
  for (const Case& c : cases) {
    AppSettings settings;
    settings.ui_target_fps = c.fps;
    RigpanelApp& app = build(settings);
    ImGui::GetIO().DeltaTime = c.measured_s;
    frame();  // no earlier request: the predicted interval
    // Reset after the first frame, so only the second frame's step is measured.
    app.scope.smeter_smoothed = -127.0f;
    app.shared.radio_state.s_meter_dbm = -67.0f;
    frame();
    EXPECT_FLOAT_EQ(app.scope.smeter_smoothed, -127.0f + 60.0f * 20.0f * c.smoothing_dt) << c.fps << " fps";
  }
  // Restores the fixture's 1/60 s.
  ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
}

TEST_F(AppHarness, AResizedWindowAsksForTheFittedScale) {
  build();
  ImGui::GetIO().DisplaySize = ImVec2(3408, 2000);
  frame();
  // A window twice the design canvas in each direction asks for a scale of 2.0.
  ASSERT_TRUE(frame_.new_pixels_per_point);
  EXPECT_FLOAT_EQ(*frame_.new_pixels_per_point, 2.0f);
}

TEST_F(AppHarness, AMinimisedWindowStillDrains) {
  RigpanelApp& app = build();
  // A zero display size still drains the console channel, and no scale is asked for.
  ImGui::GetIO().DisplaySize = ImVec2(0, 0);
  ASSERT_FALSE(ends_.console.try_send("[00:00:00.000] [INFO] hello"));
  frame();
  EXPECT_EQ(app.console.console_lines.size(), 1u);
  EXPECT_FALSE(frame_.new_pixels_per_point);
}

// Both states are queued before a single frame; the app keeps the second, including its VFO
// selection.
TEST_F(AppHarness, OnlyTheLastOfSeveralPendingStatesIsKept) {
  RigpanelApp& app = build();
  RadioState first, second;
  first.vfo_a_hz = 3573000;
  second.vfo_a_hz = 7074000;
  second.vfo_b_selected = 1;
  ASSERT_FALSE(ends_.states.try_send(first));
  ASSERT_FALSE(ends_.states.try_send(second));
  frame();
  EXPECT_EQ(app.shared.radio_state, second);
}

// The console child window's draw list of the last rendered frame.
const ImDrawList* console_draw_list() {
  const ImDrawData* data = ImGui::GetDrawData();
  for (int i = 0; i < data->CmdListsCount; ++i) {
    const ImDrawList* list = data->CmdLists[i];
    // Matches on the child window's owner name, which is an ImGui internal field.
    if (list->_OwnerName && std::string_view(list->_OwnerName).find("##console") != std::string_view::npos) return list;
  }
  return nullptr;
}

// 900 held lines plus 300 received make 1200, trimmed to 1000 by dropping the oldest 200, so "held
// 200" comes first. The last line received is the only ERROR line and is drawn red.
TEST_F(AppHarness, ConsoleTabShowsTheNewestLineFirst) {
  RigpanelApp& app = build();
  for (int i = 0; i < 900; ++i) app.console.console_lines.push_back(fmt::format("[00:00:00.000] [INFO] held {}", i));
  app.console.appended = 900;
  app.top.selected_tab = MainTab::Console;
  for (int batch = 0; batch < 2; ++batch) {
    for (int i = 0; i < 150; ++i) {
      const char* level = batch == 1 && i == 149 ? "ERROR" : "INFO";
      ASSERT_FALSE(ends_.console.try_send(fmt::format("[00:00:00.000] [{}] pending {}", level, batch * 150 + i)));
    }
    frame();
  }
  ASSERT_EQ(app.console.console_lines.size(), 1000u);
  EXPECT_EQ(app.console.console_lines.front(), "[00:00:00.000] [INFO] held 200");

  // The first glyphs drawn are the newest line's: red, above every white INFO line.
  const ImDrawList* list = console_draw_list();
  ASSERT_NE(list, nullptr);
  const ImU32 red = IM_COL32(255, 0, 0, 255), white = IM_COL32(255, 255, 255, 255);
  // The first coloured vertex in buffer order belongs to the first glyph drawn.
  auto first_text = std::find_if(list->VtxBuffer.begin(), list->VtxBuffer.end(),
                                 [&](const ImDrawVert& v) { return v.col == red || v.col == white; });
  ASSERT_NE(first_text, list->VtxBuffer.end());
  EXPECT_EQ(first_text->col, red);
  float red_bottom = 0, white_top = 1e9f;
  for (const ImDrawVert& v : list->VtxBuffer) {
    if (v.col == red) red_bottom = std::max(red_bottom, v.pos.y);
    if (v.col == white) white_top = std::min(white_top, v.pos.y);
  }
  EXPECT_LT(red_bottom, white_top);
}

TEST_F(AppHarness, AClickSelectsAConsoleLineAndCtrlCCopiesIt) {
  RigpanelApp& app = build();
  app.top.selected_tab = MainTab::Console;
  ASSERT_FALSE(ends_.console.try_send("[00:00:00.000] [INFO] older"));
  ASSERT_FALSE(ends_.console.try_send("[00:00:00.000] [ERROR] Failed to open CAT port: /dev/ttyUSB0"));
  // Two frames let the console lay out its lines before the red line's glyph box is measured.
  frame();
  frame();
  const ImDrawList* list = console_draw_list();
  ASSERT_NE(list, nullptr);
  ImVec2 lo(1e9f, 1e9f), hi(0, 0);
  for (const ImDrawVert& v : list->VtxBuffer) {
    if (v.col != IM_COL32(255, 0, 0, 255)) continue;
    lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
    hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
  }
  ASSERT_LT(lo.x, hi.x);
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
  // Hover, press and release take one frame each, because ImGui registers a click across frames.
  frame();
  io.MouseDown[0] = true;
  frame();
  io.MouseDown[0] = false;
  frame();
  ASSERT_TRUE(app.console.view.selected);
  // Index 1 is the second line received, the ERROR line.
  EXPECT_EQ(*app.console.view.selected, 1u);

  constexpr int key_c = 'C';
  // Presses Ctrl+C for one frame through the legacy KeyMap and KeysDown input.
  io.KeyMap[ImGuiKey_C] = key_c;
  io.KeyCtrl = true;
  io.KeysDown[key_c] = true;
  frame();
  io.KeysDown[key_c] = false;
  io.KeyCtrl = false;
  EXPECT_STREQ(ImGui::GetClipboardText(), "[00:00:00.000] [ERROR] Failed to open CAT port: /dev/ttyUSB0");
}

// With 100 lines held and then 1000, the drawn vertex count may grow by at most a tenth. That
// holds only if just the visible lines are emitted.
TEST_F(AppHarness, ConsoleTabCostDoesNotGrowWithTheHistory) {
  RigpanelApp& app = build();
  app.top.selected_tab = MainTab::Console;
  auto vertices_with = [&](int held) {
    std::deque<std::string>& lines = app.console.console_lines;
    lines.clear();
    for (int i = 0; i < held; ++i) lines.push_back(fmt::format("[00:00:00.000] [INFO] line {:04}", i));
    // Bumped as if the lines had just arrived.
    app.console.appended += static_cast<std::uint64_t>(held);
    frame();
    frame();
    const ImDrawList* list = console_draw_list();
    return list ? list->VtxBuffer.Size : -1;
  };
  int screenful = vertices_with(100);  // more than the 1000-point window shows
  int full = vertices_with(1000);
  ASSERT_GT(screenful, 0);
  EXPECT_LE(full, screenful + screenful / 10);
}

}  // namespace
}  // namespace rigpanel::ui
