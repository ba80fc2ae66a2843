// The real right panel, drawn headless at its window width, clicked and turned through its
// controls; every assertion is on the commands drained from the real channel or on what was drawn.
#include "ui/right/panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "modes/modes.h"
#include "support/ui/harness.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {
namespace {

using cat::CatCommand;
using test::UiHarness;
using Clock = std::chrono::steady_clock;

// Fixture for every panel test. Each frame, body draws the real panel into a child window
// SIDE_PANEL_WIDTH wide, and the panel's commands land in channel. The reference members alias
// fields of shared and panel, so a test can set radio state, settings or panel indices between
// frames, and the next drawn frame reads them.
class RightPanelTest : public ::testing::Test {
 protected:
  // Taller than the design canvas, so no group is clipped away at the foot of the panel.
  UiHarness h{ImVec2(DESIGN_WIDTH, 1400.0f)};
  // Declared before shared on purpose: members are built in declaration order, and shared copies
  // channel.tx when it is built.
  test::CommandChannel channel = test::make_command_channel(64);
  SharedState shared{.radio_state = {}, .settings = {}, .cat_command_tx = channel.tx, .fonts = {}};
  // The panel reads radio state and settings only when it draws. A test that changes them
  // therefore redraws or clicks before asserting on what is shown.
  cat::RadioState& state = shared.radio_state;
  settings::AppSettings& settings = shared.settings;
  // Passed by reference to the panel every frame. While it is false, the status button shows no
  // callsign, as StatusButton checks.
  bool scope_initialised = false;
  RightPanelState panel;
  // The start index is 2, which is 1000 Hz per dial notch. One forward STEP click wraps it to 0.
  std::uint64_t& step_index = panel.tuning_step_index;
  std::uint64_t& scan_level = panel.scan_level_index;
  // Turns by 0.025 per dial step. The panel keeps the angle, so tests read or reset it directly.
  float& knob_angle = panel.tuning_knob_angle;

  // Each frame builds a fresh FrameContext from the harness's input and fonts. Height 0 lets the
  // child fill the 1400-point window, and NoScrollWithMouse leaves wheel input to the controls
  // instead of scrolling the child.
  test::Body body = [this] {
    FrameContext frame;
    frame.input = h.input();
    frame.fonts = &h.fonts();
    ImGui::BeginChild("##side", ImVec2(SIDE_PANEL_WIDTH, 0.0f), false, ImGuiWindowFlags_NoScrollWithMouse);
    draw_right_panel_content(panel, shared, scope_initialised, frame, ACCENT);
    ImGui::EndChild();
  };

  // Moving level_sent_at 10 s into the past makes a test's first level change due at once, since a
  // send needs more than 150 ms since the last one. The first frames lay the panel out, and the
  // drain afterwards gives each test an empty channel.
  void SetUp() override {
    // The throttle runs on the harness's clock.
    panel.level_sent_at = Clock::time_point(std::chrono::milliseconds(h.now_ms())) - std::chrono::seconds(10);
    h.frames(2, body);
    sent();
  }

  // Takes every queued command, so each assertion sees only what was sent since the previous
  // drain. A command left undrained would appear in the next comparison.
  std::vector<CatCommand> sent() { return test::drain(channel.rx); }
  void click(std::string_view name, PointerButton b = PointerButton::Primary) {
    h.click(h.item(name).centre(), body, b);
  }
  // The pointer is moved and a frame drawn first, so the control is already hovered in the frame
  // that receives the wheel.
  void wheel_over(std::string_view name, float y) {
    h.move_to(h.item(name).centre());
    h.frame(body);
    h.wheel(y);
    h.frame(body);
  }
  // Draws two frames after a state change, as SetUp does, before a test asserts on drawn text or
  // colours.
  void redraw() { h.frames(2, body); }
};

using Commands = std::vector<CatCommand>;

TEST_F(RightPanelTest, BandButtonsTuneTheSelectedVfoToTheRegionsStart) {
  // VFO A is selected by default, so 40m sends its band start, 7000000, to A.
  click("40m");
  EXPECT_EQ(sent(), (Commands{CatCommand::SetVfoAFreq{7000000}}));
  // 160m's start depends on settings.iaru_region: 1810000 at the default, 1800000 once the region
  // is 2.
  click("160m");
  EXPECT_EQ(sent(), (Commands{CatCommand::SetVfoAFreq{1810000}}));
  settings.iaru_region = 2;
  click("160m");
  EXPECT_EQ(sent(), (Commands{CatCommand::SetVfoAFreq{1800000}}));

  // Split plays no part here: VFO B selected sends to B.
  state.vfo_b_selected = 1;
  // With B selected and split on, tuning_target would send the dial to A; band buttons ignore that
  // and still go to B.
  state.split = true;
  click("20m");
  EXPECT_EQ(sent(), (Commands{CatCommand::SetVfoBFreq{14000000}}));
}

TEST_F(RightPanelTest, BandTextsFollowTheFormat) {
  EXPECT_TRUE(h.shows("160m"));
  EXPECT_FALSE(h.shows("24.5"));
  settings.ui_band_format = "mhz";
  redraw();
  // In the mhz format the 12m button draws 24.5 instead of its band name, yet h.item still finds
  // it under 12m.
  EXPECT_TRUE(h.shows("24.5"));
  EXPECT_FALSE(h.shows("12m"));
  click("12m");  // the button keeps its name
  EXPECT_EQ(sent(), (Commands{CatCommand::SetVfoAFreq{24890000}}));
}

TEST_F(RightPanelTest, ModeButtonsSendTheirName) {
  click("LSB");
  click("D-FM-N");
  // One drain returns both commands, in click order.
  EXPECT_EQ(sent(), (Commands{CatCommand::SetMainMode{"LSB"}, CatCommand::SetMainMode{"D-FM-N"}}));
}

TEST_F(RightPanelTest, VfoButtons) {
  click("VFO A");  // already selected
  EXPECT_TRUE(sent().empty());
  // Selecting B only sends SelectVfoB and leaves state.vfo_b_selected at 0, which is why it is
  // still 0 after the swap below.
  click("VFO B");
  EXPECT_EQ(sent(), (Commands{CatCommand::SelectVfoB{}}));
  // Shown swapped at once, as the radio swaps: frequencies and modes change places, the selection stays.
  state.vfo_b_hz = 7074000;
  state.vfo_b_mode = "LSB";
  // The swap edits the panel's copy of the state at once: B's 7074000 LSB goes to A, A's default
  // 14074000 USB goes to B, and SwapVfos is sent.
  click("A / B");
  EXPECT_EQ(state.vfo_b_selected, 0);
  EXPECT_EQ(std::make_tuple(state.vfo_a_hz, state.vfo_a_mode, state.vfo_b_hz, state.vfo_b_mode),
            std::make_tuple(7074000u, std::string("LSB"), 14074000u, std::string("USB")));
  EXPECT_EQ(sent(), (Commands{CatCommand::SwapVfos{}}));
  // The copy sends without touching the state. SPLIT toggles from the default off, so it sends
  // SetSplit{true}.
  click("A > B");
  click("SPLIT");
  EXPECT_EQ(sent(), (Commands{CatCommand::CopyVfoAToB{}, CatCommand::SetSplit{true}}));
}

TEST_F(RightPanelTest, DialWheelTunesTheActiveVfoByTheStep) {
  // One notch at the default 1000 Hz step: 14074000 + 1000 = 14075000 is sent to A, and the knob
  // turns 0.025.
  wheel_over("dial", 1.0f);
  EXPECT_FLOAT_EQ(knob_angle, 0.025f);
  EXPECT_EQ(sent(), (Commands{CatCommand::SetVfoAFreq{14075000}}));
  h.frame(body);  // the wheel lasts one frame
  EXPECT_TRUE(sent().empty());

  // Index 1 is the 100 Hz step. The state still holds 14074000 because the dial only sends
  // commands. The wheel of -2 is traced as one step down: 14074000 − 100 = 14073900, and the knob
  // returns from 0.025 to 0.
  step_index = 1;
  h.wheel(-2.0f);
  h.frame(body);
  EXPECT_FLOAT_EQ(knob_angle, 0.0f);
  EXPECT_EQ(sent(), (Commands{CatCommand::SetVfoAFreq{14073900}}));
}

// Where the dial's square and the half rings' rectangles overlap, a point goes to what is painted
// there: the dial face between the rings' inner sides, the ring where its shape reaches in.
TEST_F(RightPanelTest, OverlapOfDialAndRingsGoesToWhatIsPaintedThere) {
  state.scan_direction = 1;  // STOP takes clicks
  redraw();
  const ItemRect dial = h.item("dial");
  const float inside = 7.0f;  // into the square, short of the rings' outer columns' inner edge
  const auto left_of = [&](std::string_view ring) { return ImVec2(dial.min.x + inside, h.item(ring).centre().y); };
  const auto right_of = [&](std::string_view ring) { return ImVec2(dial.max.x - inside, h.item(ring).centre().y); };
  // One default 1000 Hz step up from 14074000. This is what a wheel notch sends at any point the
  // dial owns.
  const Commands tune{CatCommand::SetVfoAFreq{14075000}};
  // Each case gives a point, its expected owner, and the commands that a wheel notch and then a
  // click there must send; the dial answers a click with nothing. STEP - and STEP + move by the
  // half span, 50 kHz at the default span code 6: 14074000 − 50000 = 14024000. SPAN sends code 7,
  // one up from 6, for both the wheel and the click.
  const struct {
    const char* where;
    ImVec2 at;
    const char* owner;  // a ring's name, or nullptr for the dial
    Commands wheel;
    Commands click;
  } cases[] = {
      {"row 2 left strip", left_of("ring SCAN <"), nullptr, tune, {}},
      {"row 2 right strip", right_of("ring SCAN >"), nullptr, tune, {}},
      {"row 3 left strip", left_of("ring SCAN LEVEL"), nullptr, tune, {}},
      {"row 3 right strip", right_of("ring SCAN STOP"), nullptr, tune, {}},
      {"row 4 left, above the ring's shape", ImVec2(dial.min.x + inside, h.item("ring SCOPE CENTER").min.y + 3.0f),
       nullptr, tune, {}},
      {"row 1 left corner", ImVec2(dial.min.x + inside, h.item("ring STEP -").min.y + 3.0f), "ring STEP -", {},
       {CatCommand::SetVfoAFreq{14024000}}},
      {"row 1 right corner", ImVec2(dial.max.x - inside, h.item("ring STEP +").min.y + 3.0f), "ring STEP +", {},
       {CatCommand::SetVfoAFreq{14124000}}},
      {"row 4 right, inside the ring's shape", right_of("ring SPAN"), "ring SPAN", {CatCommand::SetScopeSpan{7}},
       {CatCommand::SetScopeSpan{7}}},
      {"dial centre", dial.centre(), nullptr, tune, {}},
  };
  // A hovered ring is found by this fill colour in the draw data, while the dial shows a hand
  // cursor instead. Each case expects exactly one of the two signs.
  const ImU32 hovered_fill = test::packed(BUTTON_HOVERED);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    h.move_to(c.at);
    h.frame(body);
    const auto hover = test::bounds_of_colour(h.draw_data(), hovered_fill);
    EXPECT_EQ(ImGui::GetMouseCursor() == ImGuiMouseCursor_Hand, c.owner == nullptr);
    EXPECT_EQ(hover.has_value(), c.owner != nullptr);
    // A hovered half ring's fill spans the ring's full height and touches at least one of its
    // sides, not necessarily both.
    if (hover && c.owner != nullptr) {
      const ItemRect ring = h.item(c.owner);
      EXPECT_FLOAT_EQ(hover->min.y, ring.min.y);
      EXPECT_FLOAT_EQ(hover->max.y, ring.max.y);
      EXPECT_TRUE(hover->min.x == ring.min.x || hover->max.x == ring.max.x);
    }
    h.wheel(1.0f);
    h.frame(body);
    EXPECT_EQ(sent(), c.wheel);
    h.click(c.at, body);
    EXPECT_EQ(sent(), c.click);
    // Resets the knob so that no case starts from an angle left by a previous dial case.
    knob_angle = 0.0f;
  }
}

TEST_F(RightPanelTest, DialArcsShowWhatTheTuningMoves) {
  const ImU32 green = test::packed(rgb(40, 220, 80));
  const ImU32 red = test::packed(rgb(250, 40, 40));
  // VFO A is the tuning target by default, so no green is drawn. Green appears once B is the
  // target, and transmitting turns the arcs red instead.
  EXPECT_EQ(test::count_vertices(h.draw_data(), green), 0);
  state.vfo_b_selected = 1;
  redraw();
  EXPECT_GT(test::count_vertices(h.draw_data(), green), 0);
  EXPECT_EQ(test::count_vertices(h.draw_data(), red), 0);
  state.transmitting = true;
  redraw();
  EXPECT_EQ(test::count_vertices(h.draw_data(), green), 0);
  EXPECT_GT(test::count_vertices(h.draw_data(), red), 0);
}

TEST_F(RightPanelTest, LayoutFollowsTheDesignGrid) {
  // The width inside the group margins. Each row below splits it with 6-point gaps, so n buttons
  // are (inner − 6(n − 1)) / n wide: 3 buttons leave 12 points of gaps, 4 leave 18 and 5 leave 24.
  const float inner = SIDE_PANEL_WIDTH - 2.0f * GROUP_MARGIN_X;
  const float left = h.item("POWER").min.x;
  const auto width = [&](std::string_view name) { return h.item(name).max.x - h.item(name).min.x; };
  const auto height = [&](std::string_view name) { return h.item(name).max.y - h.item(name).min.y; };
  EXPECT_FLOAT_EQ(width("POWER"), (inner - 12.0f) / 3.0f);
  EXPECT_FLOAT_EQ(width("VFO A"), (inner - 24.0f) / 5.0f);
  EXPECT_FLOAT_EQ(height("VFO A"), 28.0f);
  EXPECT_FLOAT_EQ(width("40m"), (inner - 18.0f) / 4.0f);
  EXPECT_FLOAT_EQ(height("40m"), 28.0f);
  EXPECT_FLOAT_EQ(width("PSK"), (inner - 24.0f) / 5.0f);
  EXPECT_FLOAT_EQ(width("BW"), (inner - 18.0f) / 4.0f);
  EXPECT_FLOAT_EQ(height("BW"), 38.0f);
  EXPECT_FLOAT_EQ(h.item("PRE").max.x, left + inner);

  // The half rings: columns one point in from the area, rows 44 points apart, the dial between.
  const ItemRect step_minus = h.item("ring STEP -");
  EXPECT_FLOAT_EQ(step_minus.min.x, left + 1.0f);
  // A ring column is a third of the row, less its 1-point inset on the outer side.
  EXPECT_FLOAT_EQ(width("ring SPAN"), (inner - 12.0f) / 3.0f - 1.0f);
  EXPECT_FLOAT_EQ(h.item("ring SPAN").max.x, left + inner - 1.0f);
  EXPECT_FLOAT_EQ(h.item("ring SCAN <").min.y - step_minus.min.y, 44.0f);
  const ItemRect dial = h.item("dial");
  EXPECT_FLOAT_EQ(dial.centre().x, left + inner / 2.0f);
  // The 174-point area starts 2 points above the first ring, so its middle lies 87 points below
  // that.
  EXPECT_FLOAT_EQ(dial.centre().y, step_minus.min.y - 2.0f + 87.0f);
  EXPECT_FLOAT_EQ(dial.max.x - dial.min.x, 170.0f);
  // The TX row starts two item spacings below the 174-point area.
  EXPECT_FLOAT_EQ(h.item("LEVEL").min.y, step_minus.min.y - 2.0f + 174.0f + 10.0f);
  // Everything fits the design canvas's height below the harness window's padding of 8.
  EXPECT_LE(h.item("PRE").max.y + GROUP_MARGIN_Y, DESIGN_HEIGHT + 8.0f);
}

TEST_F(RightPanelTest, SplitTunesTheOtherVfoAndReddensTheDial) {
  state.split = true;
  state.vfo_b_hz = 7100000;
  redraw();
  EXPECT_GT(test::count_vertices(h.draw_data(), test::packed(rgb(250, 40, 40))), 0);
  // The state keeps 7100000 because only commands are sent. So >> gives 7101000, each << gives
  // 7099000, the wheel gives 7101000, and STEP + at the default span adds 50 kHz, giving 7150000.
  click(">>");
  click("<<");
  click("<<");
  wheel_over("dial", 1.0f);
  click("ring STEP +");  // 100k span: + 50 kHz
  EXPECT_EQ(sent(), (Commands{CatCommand::SetVfoBFreq{7101000}, CatCommand::SetVfoBFreq{7099000},
                              CatCommand::SetVfoBFreq{7099000}, CatCommand::SetVfoBFreq{7101000},
                              CatCommand::SetVfoBFreq{7150000}}));
}

TEST_F(RightPanelTest, TuningIsClampedToTheRange) {
  // 30500 − 500 = 30000 is the lowest frequency sent. From 30000 the same step would give 29500,
  // so the result is held at 30000.
  state.vfo_a_hz = 30500;
  state.scope_span = 0;  // 1k: - 500 Hz
  redraw();
  EXPECT_TRUE(h.shows("- 500 Hz"));
  click("ring STEP -");
  state.vfo_a_hz = 30000;
  click("ring STEP -");
  state.vfo_a_hz = 3000000000u;  // a u32 above 2^31 stays a large frequency
  // 3000000000 − 1000 is above the top, so the result is held at 75000000.
  click("<<");
  EXPECT_EQ(sent(), (Commands{CatCommand::SetVfoAFreq{30000}, CatCommand::SetVfoAFreq{30000},
                              CatCommand::SetVfoAFreq{75000000}}));
}

TEST_F(RightPanelTest, StepSelectorCyclesAndScanUsesTheStep) {
  // From start index 2: forward wraps to 0, back wraps 0 to 2, and a wheel notch down gives 1.
  // That is the 100 Hz step that ScanUp and ScanDown then carry.
  click("STEP");
  EXPECT_EQ(step_index, 0u);
  click("STEP", PointerButton::Secondary);
  EXPECT_EQ(step_index, 2u);
  wheel_over("STEP", -1.0f);
  EXPECT_EQ(step_index, 1u);
  click("ring SCAN >");
  click("ring SCAN <");
  EXPECT_EQ(sent(), (Commands{CatCommand::ScanUp{100}, CatCommand::ScanDown{100}}));
}

TEST_F(RightPanelTest, ScanLevelAndSpanCycleBothWays) {
  // Index 8 (S9) forward wraps to 0, drawn as S1, and back again. The index lives in the panel,
  // and each change also sends SetScanLevel.
  scan_level = 8;
  click("ring SCAN LEVEL");
  EXPECT_EQ(scan_level, 0u);
  redraw();
  EXPECT_TRUE(h.shows("S1"));
  click("ring SCAN LEVEL", PointerButton::Secondary);
  EXPECT_EQ(scan_level, 8u);

  // SPAN cycles from the state's code, which clicks do not change: 9 forward wraps to 0, 0 back
  // wraps to 9, and a wheel notch from 0 gives 1. SCOPE CENTER sends scope mode 4.
  state.scope_span = 9;
  click("ring SPAN");
  state.scope_span = 0;
  click("ring SPAN", PointerButton::Secondary);
  wheel_over("ring SPAN", 1.0f);
  click("ring SCOPE CENTER");
  EXPECT_EQ(sent(), (Commands{CatCommand::SetScanLevel{0}, CatCommand::SetScanLevel{8}, CatCommand::SetScopeSpan{0},
                              CatCommand::SetScopeSpan{9}, CatCommand::SetScopeSpan{1}, CatCommand::SetScopeMode{4}}));
}

TEST_F(RightPanelTest, StopTakesClicksOnlyWhileScanning) {
  // scan_direction is 0 by default, and STOP takes no click then. Both -1 here and 1 in the
  // overlap test enable it.
  click("ring SCAN STOP");
  EXPECT_TRUE(sent().empty());
  state.scan_direction = -1;
  redraw();
  click("ring SCAN STOP");
  EXPECT_EQ(sent(), (Commands{CatCommand::ScanStop{}}));
}

TEST_F(RightPanelTest, TxRowLevelTransmitTuneAndSpeed) {
  // A step up at +30 dB and a step down at −30 dB give no new level, so nothing is sent.
  state.scope_level_db = 30.0f;
  click("LEVEL");  // at the top: nothing
  state.scope_level_db = -30.0f;
  click("LEVEL", PointerButton::Secondary);
  EXPECT_TRUE(sent().empty());
  state.scope_level_db = 0.0f;
  // A wheel notch from 0 gives 0.5 dB. It is written into the state and sent once, because SetUp
  // put the last send long in the past.
  wheel_over("LEVEL", 1.0f);
  EXPECT_FLOAT_EQ(state.scope_level_db, 0.5f);  // the panel's copy at once

  // txrx and TUNE's primary switch from off to on, and TUNE's secondary starts a tune. SPEED moves
  // one step either side of the default speed, giving 2 and then 0.
  click("txrx");
  click("TUNE");
  click("TUNE", PointerButton::Secondary);
  wheel_over("TUNE", 1.0f);  // the wheel does nothing here
  click("SPEED");
  click("SPEED", PointerButton::Secondary);
  EXPECT_EQ(sent(), (Commands{CatCommand::SetScopeLevel{0.5f}, CatCommand::SetTransmit{true},
                              CatCommand::SetTuner{true}, CatCommand::StartTune{}, CatCommand::SetScopeSpeed{2},
                              CatCommand::SetScopeSpeed{0}}));
}

TEST_F(RightPanelTest, LongTouchOnTuneStartsATuneOnly) {
  // A touch held 50 ms past LONG_TOUCH_MS acts as the secondary action: TUNE sends only StartTune,
  // not SetTuner, and SPEED steps down to 0.
  h.touch_hold(h.item("TUNE").centre(), LONG_TOUCH_MS + 50, body);
  h.set_touch(false);
  EXPECT_EQ(sent(), (Commands{CatCommand::StartTune{}}));
  h.touch_hold(h.item("SPEED").centre(), LONG_TOUCH_MS + 50, body);
  EXPECT_EQ(sent(), (Commands{CatCommand::SetScopeSpeed{0}}));
}

TEST_F(RightPanelTest, DspAndFilterControls) {
  // Level 15 with noise reduction on steps forward through 16 levels and wraps to 0. From 0, a
  // step back wraps to 15.
  state.nr_on = true;
  state.nr_level = 15;
  click("DNR");
  state.nr_level = 0;
  click("DNR", PointerButton::Secondary);
  // Off, the radio keeps its level: DNR cycles from the "OFF" it shows, not from that level.
  state.nr_on = false;
  state.nr_level = 5;
  click("DNR");
  wheel_over("NAR", -1.0f);  // on/off toggles on any step
  // NB's secondary and DNF's primary each turn a switch that is off by default on.
  click("NB", PointerButton::Secondary);
  click("DNF");
  // Attenuator 5 lies outside the 4-entry table, so it is folded to 1: forward gives 2 and back
  // gives 0.
  state.attenuator = 5;
  redraw();
  click("ATT");
  click("ATT", PointerButton::Secondary);
  // AGC 0 back wraps to 4, the last of its 5 settings. Preamp 2 forward wraps to 0, the first of
  // its 3.
  state.agc = 0;
  click("AGC", PointerButton::Secondary);
  state.preamp = 2;
  click("PRE");
  EXPECT_EQ(sent(), (Commands{CatCommand::SetNoiseReduction{0}, CatCommand::SetNoiseReduction{15},
                              CatCommand::SetNoiseReduction{1}, CatCommand::SetNarrow{true}, CatCommand::SetNoiseBlanker{true},
                              CatCommand::SetNotch{true}, CatCommand::SetAttenuator{2}, CatCommand::SetAttenuator{0},
                              CatCommand::SetAgc{4}, CatCommand::SetPreamp{0}}));
}

// Off, the radio keeps its level: the cell shows "OFF" then, and the level while on.
TEST_F(RightPanelTest, DnrShowsOffWhileNoiseReductionIsOff) {
  state.nr_level = 5;
  state.nr_on = false;
  redraw();
  // Each cell's text is its label and its value on separate lines. h.text() is printed on failure
  // to show what was drawn.
  EXPECT_TRUE(h.shows("DNR\nOFF\n")) << h.text();
  EXPECT_FALSE(h.shows("DNR\n5\n"));
  state.nr_on = true;
  redraw();
  EXPECT_TRUE(h.shows("DNR\n5\n")) << h.text();
}

TEST_F(RightPanelTest, BandwidthStepsThroughTheModesList) {
  const modes::BandwidthList usb = modes::get_available_bandwidths("USB", false);
  ASSERT_GE(usb.size(), 2u);
  // An id not in the list shows the 2400 Hz fallback. Because clicks do not change the state, a
  // forward click from it goes to the list's first id and a back click to its last.
  state.width_id = 99;  // not in the list
  redraw();
  EXPECT_TRUE(h.shows("2.4k"));
  click("BW");
  click("BW", PointerButton::Secondary);
  state.width_id = usb[0].first;
  // From the first id, a wheel notch up gives the second.
  wheel_over("BW", 1.0f);
  EXPECT_EQ(sent(), (Commands{CatCommand::SetWidth{usb.front().first}, CatCommand::SetWidth{usb.back().first},
                              CatCommand::SetWidth{usb[1].first}}));
}

TEST_F(RightPanelTest, LevelDragIsThrottledThenCommitted) {
  const ItemRect af = h.item("AF");
  const float y = af.centre().y;
  // Six frames of 16 ms: only the first drag frame may send, then the release.
  h.drag(ImVec2(af.min.x + 20.0f, y), ImVec2(af.max.x - 20.0f, y), 6, body);
  const Commands got = sent();
  // Six 16 ms frames last 96 ms, inside the 150 ms interval. The first drag frame sends at once,
  // because SetUp put the last send in the past, and the release sends state.af_gain, which the
  // drag raised past that first value.
  ASSERT_EQ(got.size(), 2u);
  ASSERT_TRUE(std::holds_alternative<CatCommand::SetAfGain>(got[0]));
  EXPECT_EQ(got[1], CatCommand(CatCommand::SetAfGain{state.af_gain}));
  EXPECT_GT(state.af_gain, std::get<CatCommand::SetAfGain>(got[0]).value);

  // A later drag past the interval sends again; RF says which knob it sets first.
  wheel_over("RF", 1.0f);
  // RF's wheel sends SelectRfSqlControl{false} before its gain, and SQL sends it with true before
  // the squelch. MIC and PWR send only their value.
  EXPECT_EQ(sent(), (Commands{CatCommand::SelectRfSqlControl{false}, CatCommand::SetRfGain{1}}));
  wheel_over("SQL", 1.0f);
  wheel_over("MIC", 1.0f);
  wheel_over("PWR", 1.0f);
  EXPECT_EQ(sent(), (Commands{CatCommand::SelectRfSqlControl{true}, CatCommand::SetSquelch{1},
                              CatCommand::SetMicGain{1}, CatCommand::SetTxPower{5}}));
}

// The one control painted in `colour` has the rectangle of `name`.
void expect_painted(const UiHarness& h, Color32 colour, std::string_view name) {
  // Every vertex in the colour together must bound exactly the named item, within 0.001. The
  // ASSERT returns from this helper only, so the calling test carries on.
  const std::optional<ItemRect> painted = test::painted_bounds(h.draw_data(), test::packed(colour));
  ASSERT_TRUE(painted.has_value()) << name;
  const ItemRect r = h.item(name);
  EXPECT_NEAR(painted->min.x, r.min.x, 0.001f) << name;
  EXPECT_NEAR(painted->max.x, r.max.x, 0.001f) << name;
  EXPECT_NEAR(painted->min.y, r.min.y, 0.001f) << name;
  EXPECT_NEAR(painted->max.y, r.max.y, 0.001f) << name;
}

TEST_F(RightPanelTest, SwitchColoursFollowTheState) {
  h.move_to(ImVec2(1000.0f, 10.0f));  // hover darkens a button; keep the pointer away
  redraw();
  // In the default state no switch is on, so the on colour is drawn nowhere.
  EXPECT_FALSE(test::painted_bounds(h.draw_data(), test::packed(SWITCH_ON)).has_value());
  const struct {
    bool cat::RadioState::*flag;
    const char* name;
  } switches[] = {{&cat::RadioState::power_on, "POWER"},
                  {&cat::RadioState::locked, "LOCK"},
                  {&cat::RadioState::transmitting, "txrx"},
                  {&cat::RadioState::tuner_on, "TUNE"}};
  for (const auto& s : switches) {
    // Each switch is turned on alone over a fresh default state, so only that control should be
    // painted SWITCH_ON.
    state = cat::RadioState{};
    state.*s.flag = true;
    redraw();
    expect_painted(h, SWITCH_ON, s.name);
  }
  state = cat::RadioState{};
  redraw();
  EXPECT_TRUE(h.shows("RX"));
  EXPECT_FALSE(h.shows("TX"));
  state.transmitting = true;
  redraw();
  EXPECT_TRUE(h.shows("TX"));
  state.transmitting = false;
  redraw();
  // Power and lock are both off in the default state, so each click sends true.
  click("POWER");
  click("LOCK");
  EXPECT_EQ(sent(), (Commands{CatCommand::SetPower{true}, CatCommand::SetLock{true}}));
}

TEST_F(RightPanelTest, StatusButton) {
  h.move_to(ImVec2(1000.0f, 10.0f));
  state.power_on = true;
  redraw();  // no scope frame yet: empty and dark
  EXPECT_FALSE(h.shows("N0CALL"));
  // Once a scope frame has arrived, the default callsign appears.
  scope_initialised = true;
  redraw();
  EXPECT_TRUE(h.shows("N0CALL"));
  state.power_on = false;
  // A link error shows CAT ERROR, with the status cell painted SWITCH_ON, even with power off.
  state.link_error = true;
  state.radio_callsign = "DL##1X";  // a callsign is text, not a label
  redraw();
  EXPECT_TRUE(h.shows("CAT ERROR"));
  expect_painted(h, SWITCH_ON, "status");
  state.power_on = true;
  state.link_error = false;
  redraw();
  EXPECT_TRUE(h.shows("DL##1X"));
  // The status button sends nothing when clicked.
  click("status");
  EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace rigpanel::ui
