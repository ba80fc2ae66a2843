#include "ui/left/panel.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "support/ui/harness.h"
#include "support/ui/offscreen_gl.h"
#include "support/ui/painted_edges.h"

namespace rigpanel::ui {
namespace {

using cat::CatCommand;
using cat::RadioState;
using std::chrono::system_clock;

constexpr float INF = std::numeric_limits<float>::infinity();

TEST(SMeter, AngleAndReadoutOverTheScale) {
  const struct {
    float dbm;
    float angle;
    const char* readout;
  } cases[] = {
      {-127.0f, 248.4f, "S0"},  {-73.0f, 270.0f, "S9"},   {-72.4f, 270.216f, "+1"}, {0.0f, 291.6f, "+73"},
      {-100.0f, 259.2f, "S5"},  // 4.5 units: halves away from zero
      {-72.6f, 270.144f, "+0"}, {-13.0f, 291.6f, "+60"}, {-121.0f, 250.8f, "S1"},
      {-300.0f, 248.4f, "S0"},  {40.0f, 291.6f, "+113"},  // beyond the ends: needle stops, readout does not
      {INF, 291.6f, "+inf"},    {-INF, 248.4f, "S0"},     {std::nanf(""), 248.4f, "S0"},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(smeter_angle_deg(c.dbm), c.angle, 1e-3) << c.dbm;
    EXPECT_EQ(smeter_readout(c.dbm), c.readout) << c.dbm;
  }
}

TEST(ScopeControls, StepInCyclingOrderAndUnknownValuesRestart) {
  const std::pair<std::uint32_t, std::uint32_t> times[] = {{1, 3},   {3, 10}, {10, 30}, {30, 100},
                                                           {100, 300}, {300, 1}, {7, 1},   {0, 1}};
  for (auto [from, to] : times) EXPECT_EQ(next_af_time_ms(from), to) << from;
  const std::pair<int, int> dbs[] = {{0, 10}, {10, 20}, {20, 0}, {5, 0}, {255, 0}};
  for (auto [from, to] : dbs) EXPECT_EQ(next_af_db(static_cast<std::uint8_t>(from)), to) << from;
}

TEST(TxMeters, ValueTexts) {
  const struct {
    TxMeter meter;
    std::uint8_t raw;
    const char* text;
  } cases[] = {
      {TxMeter::Po, 0, "0 W"},      {TxMeter::Po, 128, "50 W"},     {TxMeter::Po, 255, "100 W"},
      {TxMeter::Comp, 0, "0 dB"},   {TxMeter::Comp, 128, "10 dB"},  {TxMeter::Comp, 255, "20 dB"},
      {TxMeter::Alc, 128, "50 %"},  {TxMeter::Alc, 255, "100 %"},   {TxMeter::Vdd, 0, "10.0 V"},
      {TxMeter::Vdd, 128, "13.0 V"}, {TxMeter::Vdd, 255, "16.0 V"}, {TxMeter::Id, 0, "0.0 A"},
      {TxMeter::Id, 128, "12.5 A"}, {TxMeter::Id, 255, "25.0 A"},   {TxMeter::Swr, 0, "1.0"},
      {TxMeter::Swr, 128, "2.0"},   {TxMeter::Swr, 255, "3.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(tx_meter_text(c.meter, c.raw), c.text) << int(c.meter) << " " << int(c.raw);
}

// Runs the test body under another time zone and restores the one the tests run in.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    if (saved_) setenv("TZ", saved_->c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// 2024-12-31 23:59:59 UTC.
const system_clock::time_point NEW_YEAR_EVE = system_clock::from_time_t(1735689599);

std::optional<std::string> text_of(const cat::command::SetClock& c) { return cat::format_cat_command(CatCommand(c)); }

TEST(Clock, OneInstantAsLocalAndUtcCalendarTime) {
  const TimeZone tokyo("Asia/Tokyo");
  const ClockReading r = read_clock(NEW_YEAR_EVE);
  EXPECT_EQ(clock_command(r.utc), (cat::command::SetClock{2024, 12, 31, 23, 59, 59}));
  EXPECT_EQ(clock_command(r.local), (cat::command::SetClock{2025, 1, 1, 8, 59, 59}));
}

// The real panel on the harness in a region of the side panel's size, on a state of its own and
// scope data at the application's start values.
class LeftPanel : public ::testing::Test {
 protected:
  static constexpr float PAD = 8.0f;  // the harness window's padding

  LeftPanel() : h_(ImVec2(SIDE_PANEL_WIDTH + 2 * PAD, DESIGN_HEIGHT + 2 * PAD)) {}

  void SetUp() override {
    auto [cmd_tx, cmd_rx] = make_channel<CatCommand>(20);
    shared_.cat_command_tx = std::move(cmd_tx);
    cmd_rx_ = std::move(cmd_rx);
    shared_.radio_state = RadioState::default_state();
    waveform_.fill(128);
    af_smoothed_.fill(255.0f);
    panel_.emplace();
    frame_.fonts = &h_.fonts();
    body_ = [this] {
      ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
      ImGui::BeginChild("##left_region", ImVec2(SIDE_PANEL_WIDTH, DESIGN_HEIGHT), false,
                        ImGuiWindowFlags_NoScrollWithMouse);
      ImGui::PopStyleVar();
      const ScopeReadings readings{
          .smeter_dbm = smeter_, .af_waveform = waveform_, .af_smoothed = af_smoothed_, .af_rows = af_rows_};
      draw_left_panel_at(*panel_, shared_, readings, frame_, ACCENT, now_);
      ImGui::EndChild();
    };
    h_.frames(2, body_);
  }

  std::vector<std::string> click_texts(const char* name, int times = 1) {
    for (int i = 0; i < times; ++i) h_.click(h_.item(name).centre(), body_);
    std::vector<std::string> out;
    for (const CatCommand& c : test::drain(cmd_rx_)) out.push_back(cat::format_cat_command(c).value_or("?"));
    return out;
  }

  test::UiHarness h_;
  SharedState shared_;
  std::optional<LeftPanelState> panel_;  // reset by a test that made its texture, while GL is current
  float smeter_ = -127.0f;
  std::array<std::uint8_t, scope::AF_WAVEFORM_BYTES> waveform_{};
  std::array<float, AF_IMAGE_WIDTH> af_smoothed_{};
  std::deque<AfRow> af_rows_;
  Receiver<CatCommand> cmd_rx_;
  FrameContext frame_;
  system_clock::time_point now_ = NEW_YEAR_EVE;
  test::Body body_;
};

std::string af_scope_text(int att, int level, std::uint32_t time) {
  return *cat::format_cat_command(CatCommand::SetAfScope{static_cast<std::uint8_t>(att),
                                                         static_cast<std::uint8_t>(level), time});
}

TEST_F(LeftPanel, TimeButtonStepsSevenTimesAndSendsEachSetting) {
  panel_->af_scope_att_db = 10;
  panel_->af_scope_level_db = 20;
  std::vector<std::string> expected;
  for (std::uint32_t t : {3u, 10u, 30u, 100u, 300u, 1u, 3u}) expected.push_back(af_scope_text(10, 20, t));
  EXPECT_EQ(click_texts("af_time", 7), expected);
  EXPECT_EQ(panel_->af_scope_time_ms, 3u);
  h_.frame(body_);
  EXPECT_TRUE(h_.shows("3ms"));
}

TEST_F(LeftPanel, LevelAndAttAreSeparateButtonsThatCycle) {
  // Both show "0dB" at the start; each keeps its own id.
  EXPECT_EQ(click_texts("af_level"), std::vector<std::string>{af_scope_text(0, 10, 1)});
  EXPECT_EQ(click_texts("af_att", 3), (std::vector<std::string>{af_scope_text(10, 10, 1), af_scope_text(20, 10, 1),
                                                                 af_scope_text(0, 10, 1)}));
  EXPECT_EQ(panel_->af_scope_level_db, 10);
  EXPECT_EQ(panel_->af_scope_att_db, 0);
}

TEST_F(LeftPanel, AFullChannelDropsTheCommandButTheSettingMovesOn) {
  for (int i = 0; i < 20; ++i) ASSERT_FALSE(shared_.cat_command_tx.try_send(CatCommand::ScanStop{}));
  h_.click(h_.item("af_level").centre(), body_);
  EXPECT_EQ(test::drain(cmd_rx_).size(), 20u);
  EXPECT_EQ(panel_->af_scope_level_db, 10);
  EXPECT_EQ(click_texts("af_time"), std::vector<std::string>{af_scope_text(0, 10, 3)});
}

TEST_F(LeftPanel, SyncButtonsSendTheFrameClockReading) {
  const TimeZone tokyo("Asia/Tokyo");
  EXPECT_EQ(click_texts("SYNC UTC"), std::vector<std::string>{*text_of({2024, 12, 31, 23, 59, 59})});
  EXPECT_EQ(click_texts("SYNC LOC"), std::vector<std::string>{*text_of({2025, 1, 1, 8, 59, 59})});
  // The columns show the same reading.
  EXPECT_TRUE(h_.shows("2024-12-31"));
  EXPECT_TRUE(h_.shows("23:59:59"));
  EXPECT_TRUE(h_.shows("2025-01-01"));
  EXPECT_TRUE(h_.shows("08:59:59"));
}

TEST_F(LeftPanel, FitsTheDesignHeightAndGroupsSpanThePanel) {
  const ImVec2 top(PAD, PAD);
  EXPECT_LE(h_.item("left_panel_content_end").max.y - top.y, DESIGN_HEIGHT);
  // Group content: the panel's width less the two group margins.
  for (const char* name : {"smeter", "af_scope", "af_fft", "af_axis"}) {
    const ItemRect r = h_.item(name);
    EXPECT_FLOAT_EQ(r.min.x - top.x, GROUP_MARGIN_X) << name;
    EXPECT_FLOAT_EQ(r.max.x - r.min.x, SIDE_PANEL_WIDTH - 2 * GROUP_MARGIN_X) << name;
  }
  EXPECT_FLOAT_EQ(h_.item("smeter").max.y - h_.item("smeter").min.y, 130.0f);
  EXPECT_FLOAT_EQ(h_.item("af_scope").max.y - h_.item("af_scope").min.y, 81.0f);
  EXPECT_FLOAT_EQ(h_.item("af_fft").max.y - h_.item("af_fft").min.y, 212.0f);
  // The controls sit at the right end of their heading rows.
  EXPECT_NEAR(h_.item("af_time").max.x - top.x, SIDE_PANEL_WIDTH - GROUP_MARGIN_X, 0.5f);
  EXPECT_NEAR(h_.item("af_att").max.x - top.x, SIDE_PANEL_WIDTH - GROUP_MARGIN_X, 0.5f);
  EXPECT_LT(h_.item("af_level").max.x, h_.item("af_time").min.x);
}

// Idle, under the pointer and held down, each button shows its own fill, never ImGui's hover or
// press blue: a hovered scope button at its first value would read as a changed one.
TEST_F(LeftPanel, ButtonFillsStayTheirOwnUnderThePointerAndWhilePressed) {
  const Color32 grey = rgb(60, 60, 65);
  const Color32 blue = rgb(40, 140, 240);
  panel_->af_scope_att_db = 10;
  h_.frame(body_);
  const struct {
    const char* name;
    Color32 fill;
  } cases[] = {{"af_time", grey}, {"af_level", grey}, {"af_att", blue}, {"SYNC LOC", grey}, {"SYNC UTC", grey}};
  for (const auto& c : cases) {
    const ItemRect button = h_.item(c.name);
    const auto expect_fill = [&](const char* state) {
      const auto painted = test::painted_box(h_.draw_data(), c.fill, button);
      ASSERT_TRUE(painted) << c.name << " " << state;
      EXPECT_FLOAT_EQ(painted->min.x, button.min.x) << c.name << " " << state;
      EXPECT_FLOAT_EQ(painted->max.x, button.max.x) << c.name << " " << state;
      EXPECT_FLOAT_EQ(painted->min.y, button.min.y) << c.name << " " << state;
      EXPECT_FLOAT_EQ(painted->max.y, button.max.y) << c.name << " " << state;
    };
    h_.leave();
    h_.frame(body_);
    expect_fill("idle");
    h_.move_to(button.centre());
    h_.frame(body_);
    expect_fill("hovered");
    h_.press();
    h_.frame(body_);
    expect_fill("pressed");
    h_.release();
    h_.frame(body_);
    // The click moved the setting on; put it back for the next case.
    panel_->af_scope_time_ms = 1;
    panel_->af_scope_level_db = 0;
    panel_->af_scope_att_db = 10;
    (void)test::drain(cmd_rx_);
  }
}

// Read from the right: [1ms] 2 TIME 8 [0dB] 2 LEVEL, and [0dB] 5 ATT, each gap with the item
// spacing of 8 on top.
TEST_F(LeftPanel, HeadingRowGapsCountTheItemSpacing) {
  const Color32 grey = rgb(60, 60, 65);
  const auto painted = [&](const char* name) {
    const auto box = test::painted_box(h_.draw_data(), grey, h_.item(name));
    EXPECT_TRUE(box) << name;
    return box.value_or(ItemRect{});
  };
  const ItemRect time = painted("af_time");
  const ItemRect level = painted("af_level");
  const ItemRect att = painted("af_att");
  EXPECT_FLOAT_EQ(time.min.x - h_.item("af_time_label").max.x, 10.0f);
  EXPECT_FLOAT_EQ(h_.item("af_time_label").min.x - level.max.x, 16.0f);
  EXPECT_FLOAT_EQ(level.min.x - h_.item("af_level_label").max.x, 10.0f);
  EXPECT_FLOAT_EQ(att.min.x - h_.item("af_att_label").max.x, 13.0f);
  EXPECT_NEAR(time.max.x - PAD, SIDE_PANEL_WIDTH - GROUP_MARGIN_X, 0.5f);
}

// The painted box of a straight line of `width` from a to b, which ImGui centres on the pixel half a
// point right of and below its ends.
ItemRect painted_line(ImVec2 a, ImVec2 b, float width) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float scale = width * 0.5f / std::hypot(dx, dy);
  const ImVec2 n(-dy * scale, dx * scale);
  ItemRect box{ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX)};
  for (const ImVec2 end : {a, b}) {
    for (const float side : {-1.0f, 1.0f}) {
      const ImVec2 p(end.x + 0.5f + side * n.x, end.y + 0.5f + side * n.y);
      box.min = ImVec2(std::min(box.min.x, p.x), std::min(box.min.y, p.y));
      box.max = ImVec2(std::max(box.max.x, p.x), std::max(box.max.y, p.y));
    }
  }
  return box;
}

TEST_F(LeftPanel, NeedleSwingsAboutACentreFarBelowTheMeter) {
  // At -127 dBm the 2.5 pt needle runs from radius 355 to 405 at 248.4 degrees about (cx, top + 440).
  const ItemRect meter = h_.item("smeter");
  const ImVec2 centre(meter.centre().x, meter.min.y + 440.0f);
  const auto spoke = [&](float degrees, float radius) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return ImVec2(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
  };
  const struct {
    float dbm;
    float degrees;
  } cases[] = {{-127.0f, 248.4f}, {-73.0f, 270.0f}};  // S9 stands straight up
  for (const auto& c : cases) {
    smeter_ = c.dbm;
    h_.frame(body_);
    const auto needle = test::painted_bounds(h_.draw_data(), test::packed(rgb(255, 0, 0)));
    ASSERT_TRUE(needle) << c.dbm;
    const ItemRect want = painted_line(spoke(c.degrees, 355.0f), spoke(c.degrees, 405.0f), 2.5f);
    EXPECT_NEAR(needle->min.x, want.min.x, 0.01f) << c.dbm;
    EXPECT_NEAR(needle->min.y, want.min.y, 0.01f) << c.dbm;
    EXPECT_NEAR(needle->max.x, want.max.x, 0.01f) << c.dbm;
    EXPECT_NEAR(needle->max.y, want.max.y, 0.01f) << c.dbm;
  }
}

TEST_F(LeftPanel, ShowsTheReadoutMetersAndNoWaterfallWithoutGl) {
  h_.frame(body_);
  EXPECT_TRUE(h_.shows("FT-710"));
  EXPECT_TRUE(h_.shows("S0"));
  EXPECT_TRUE(h_.shows("10.0 V"));
  EXPECT_TRUE(h_.shows("4.0k"));
  smeter_ = -60.0f;
  shared_.radio_state.po_meter = 128;
  af_rows_.push_front({});
  h_.frame(body_);
  EXPECT_TRUE(h_.shows("+13"));
  EXPECT_TRUE(h_.shows("50 W"));
  // No GL context: no texture is made and no image drawn.
  EXPECT_FALSE(panel_->af_waterfall_texture.id());
  EXPECT_EQ(panel_->af_waterfall_texture.uploads(), 0u);
  const ImDrawData* data = h_.draw_data();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer) {
      EXPECT_EQ(cmd.TextureId, ImGui::GetIO().Fonts->TexID);
    }
  }
}

TEST_F(LeftPanel, WithGlTheWaterfallTextureIsMadeOnceAndKept) {
  test::OffscreenGl gl(4, 4);
  ASSERT_EQ(gl.error(), "");
  frame_.gl_context = true;  // a plain texture: no render state needed
  h_.frame(body_);
  ASSERT_TRUE(panel_->af_waterfall_texture.id());
  const ImTextureID first = *panel_->af_waterfall_texture.id();
  af_rows_.push_front({});
  h_.frames(2, body_);
  EXPECT_EQ(panel_->af_waterfall_texture.id(), first);
  EXPECT_EQ(panel_->af_waterfall_texture.uploads(), 2u);  // the first picture and the one new row
  panel_.reset();  // its texture goes while the context is current
}

}  // namespace
}  // namespace rigpanel::ui
