/*
 * Tests the quick memory bar of ten buttons. Buttons 1 to 5 are kept in quick_slots_a for VFO A
 * and 6 to 10 in quick_slots_b for VFO B, and only the selected VFO's group responds. A primary
 * click stores the VFO into an empty button or recalls a filled one, a secondary click or long
 * touch clears it, and each store or clear saves the settings file. The fixture fills the slots
 * from settings as at start and puts A at 7.100.000 LSB and B at 14.074.000 USB. It routes
 * commands into a receiver it can drain.
 */
#include "ui/top/quick_memory_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"
#include "support/ui/harness.h"
#include "ui/top/state.h"
#include "ui/top/style.h"

namespace rigpanel::ui {
namespace {

namespace fs = std::filesystem;
using cat::CatCommand;
using cat::RadioState;
using settings::AppSettings;
using settings::QuickMemory;
using test::UiHarness;

// Dots separate thousands, but at most two are placed, so the top of the 32-bit range keeps 4294
// whole.
TEST(QuickMemoryFrequencyText, AtMostTwoDots) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {7100000, "7.100.000"}, {14074000, "14.074.000"}, {500000, "500.000"}, {950, "950"},
      {1000, "1.000"},        {0, "0"},                  {4294967295u, "4294.967.295"}};
  for (auto [hz, text] : cases) EXPECT_EQ(quick_memory_frequency_text(hz), text) << hz;
}

TEST(QuickSlotPrint, AFailingAssertionShowsFrequencyAndMode) {
  EXPECT_EQ(::testing::PrintToString(std::optional<QuickSlot>(QuickSlot{14230000, "USB"})),
            "(QuickSlot{14230000, \"USB\"})");
}

// A Clear gesture is judged before the filled state. On an empty button it does nothing instead of
// storing.
TEST(QuickAction, ClearComesFirstThenStoreOrRecall) {
  const struct {
    bool filled;
    QuickGesture gesture;
    QuickAction action;
  } cases[] = {
      {false, QuickGesture::PrimaryClick, QuickAction::Store}, {true, QuickGesture::PrimaryClick, QuickAction::Recall},
      {true, QuickGesture::Clear, QuickAction::Clear},         {false, QuickGesture::Clear, QuickAction::None},
      {false, QuickGesture::None, QuickAction::None},          {true, QuickGesture::None, QuickAction::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quick_action(c.filled, c.gesture), c.action) << c.filled << " " << int(c.gesture);
  }
}

// Each width is the row less nine gaps, split ten ways and held to at least 1. 852 leaves 798,
// hence 79.8, while 54 leaves nothing. Negative or NaN input also gives 1.
TEST(QuickButtonWidth, TenButtonsAndNineGapsFillTheRow) {
  const std::pair<float, float> cases[] = {{852.0f, 79.8f}, {64.0f, 1.0f}, {54.0f, 1.0f}, {-10.0f, 1.0f},
                                           {std::nanf(""), 1.0f}};
  for (auto [available, width] : cases) EXPECT_FLOAT_EQ(quick_button_width(available), width) << available;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t count_of(const std::string& text, std::string_view needle) {
  std::size_t n = 0;
  // The search restarts one byte past each hit, so overlapping occurrences count too.
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// The bar drawn in the harness on a state of its own, saving into a temp directory.
class QuickMemoryBarTest : public ::testing::Test {
 protected:
  UiHarness h;
  rigpanel::test::TempDir dir{"rigpanel_quick"};
  TopState top;
  SharedState shared;
  Receiver<CatCommand> cmd_rx;
  test::Body body = [this] {
    FrameContext frame;
    frame.input = h.input();
    frame.fonts = &h.fonts();
    draw_quick_memory_bar(top, shared, frame);
  };

  fs::path config() const { return dir / "config.toml"; }

  // The slots from `memories` as the application fills them at start.
  void build(std::vector<QuickMemory> memories, std::uint8_t vfo_b_selected) {
    shared.settings.quick_memories = std::move(memories);
    fill_quick_slots(shared.settings.quick_memories, top.quick_slots_a, top.quick_slots_b);
    // Each build makes a new channel and receiver, so commands from an earlier case are not seen.
    auto [cmd_tx, rx] = make_channel<CatCommand>(20);
    shared.cat_command_tx = std::move(cmd_tx);
    cmd_rx = std::move(rx);
    top.quick_memory_bar.config_path = config();
    shared.radio_state = RadioState::default_state();
    shared.radio_state.vfo_a_hz = 7100000;
    shared.radio_state.vfo_a_mode = "LSB";
    shared.radio_state.vfo_b_hz = 14074000;
    shared.radio_state.vfo_b_mode = "USB";
    shared.radio_state.vfo_b_selected = vfo_b_selected;
    // One frame lays out the buttons so their items can be found.
    h.frame(body);
  }

  // Writes the default config. Tests that skip this use the file's absence to prove that nothing
  // was saved.
  void write_template() { std::ofstream(config(), std::ios::binary) << settings::DEFAULT_CONFIG; }

  std::vector<QuickMemory> saved() {
    settings::DeserializeResult read = AppSettings::deserialize(read_file(config()));
    // On a parse failure, the file text is printed with the failure and an empty list is returned.
    EXPECT_TRUE(read) << read_file(config());
    return read ? read.value().quick_memories : std::vector<QuickMemory>{};
  }
};

TEST_F(QuickMemoryBarTest, APrimaryClickOnAnEmptyButtonStoresTheVfoAndSavesAtOnce) {
  build({}, 0);
  write_template();
  // VFO A is selected, so qm_1 takes A's frequency and mode, and the file is written before the
  // click returns.
  h.click(h.item("qm_1").centre(), body);
  EXPECT_TRUE(h.shows("7.100.000"));  // in the release frame itself
  EXPECT_TRUE(h.shows("LSB"));
  EXPECT_EQ(top.quick_slots_a[0], (QuickSlot{7100000, "LSB"}));
  const std::vector<QuickMemory> expected = {{1, 7100000, "LSB"}};
  EXPECT_EQ(shared.settings.quick_memories, expected);
  EXPECT_EQ(saved(), expected);

  // The second store appends in position order; the operator's comments stay.
  shared.radio_state.vfo_a_hz = 3573000;
  shared.radio_state.vfo_a_mode = "USB";
  h.click(h.item("qm_5").centre(), body);
  EXPECT_EQ(saved(), (std::vector<QuickMemory>{{1, 7100000, "LSB"}, {5, 3573000, "USB"}}));
  EXPECT_NE(read_file(config()).find("# "), std::string::npos);
  // A store sends nothing to the radio.
  EXPECT_TRUE(test::drain(cmd_rx).empty());
}

TEST_F(QuickMemoryBarTest, APrimaryClickOnAFilledButtonRecallsModeThenFrequencyAndSavesNothing) {
  const struct {
    std::uint8_t selected;
    const char* item;
    std::vector<CatCommand> sent;
  } cases[] = {
      {1, "qm_7", {CatCommand::SetMainMode{"CW-U"}, CatCommand::SetVfoBFreq{14020000}}},
      {0, "qm_2", {CatCommand::SetMainMode{"USB"}, CatCommand::SetVfoAFreq{7074000}}},
      // A mode the radio has no code for is still handed on; the CAT link drops its text alone.
      {0, "qm_3", {CatCommand::SetMainMode{"UNK"}, CatCommand::SetVfoAFreq{4294967295u}}},
  };
  // Recall sends the mode before the frequency, into the selected VFO. Nothing is saved and the
  // list keeps its three entries.
  for (const auto& c : cases) {
    build({{2, 7074000, "USB"}, {3, 4294967295u, "UNK"}, {7, 14020000, "CW-U"}}, c.selected);
    h.click(h.item(c.item).centre(), body);
    EXPECT_EQ(test::drain(cmd_rx), c.sent) << c.item;
    EXPECT_EQ(shared.settings.quick_memories.size(), 3u) << c.item;
    EXPECT_FALSE(fs::exists(config())) << c.item;  // a save would have created it
  }
  // Button 7 sits at index 1 of group B's slots.
  EXPECT_EQ(top.quick_slots_b[1], (QuickSlot{14020000, "CW-U"}));
}

TEST_F(QuickMemoryBarTest, ASecondaryClickOrALongTouchClearsAFilledButton) {
  build({{1, 7074000, "USB"}, {2, 7040000, "CW-U"}, {6, 21074000, "USB"}}, 0);
  write_template();
  // Three of the ten buttons are filled, so seven show EMPTY.
  EXPECT_EQ(count_of(h.text(), "EMPTY"), 7u);
  h.click(h.item("qm_1").centre(), body, PointerButton::Secondary);
  EXPECT_EQ(count_of(h.text(), "EMPTY"), 8u);  // in the release frame itself
  EXPECT_FALSE(top.quick_slots_a[0]);
  EXPECT_EQ(saved(), (std::vector<QuickMemory>{{2, 7040000, "CW-U"}, {6, 21074000, "USB"}}));

  // The long touch clears; its release is no click, so the button does not store again.
  h.touch_hold(h.item("qm_2").centre(), LONG_TOUCH_MS + 2 * UiHarness::FRAME_MS, body);
  // The hold runs two frames past LONG_TOUCH_MS. One more frame follows its release before the
  // slot is checked.
  h.frame(body);
  EXPECT_FALSE(top.quick_slots_a[1]);
  EXPECT_EQ(saved(), (std::vector<QuickMemory>{{6, 21074000, "USB"}}));
  EXPECT_TRUE(test::drain(cmd_rx).empty());
}

TEST_F(QuickMemoryBarTest, ClearingAnEmptyButtonChangesAndSavesNothing) {
  build({}, 0);
  h.click(h.item("qm_4").centre(), body, PointerButton::Secondary);
  // Both clear gestures are tried on an empty button. With no template written, a save would have
  // created the file.
  h.touch_hold(h.item("qm_4").centre(), LONG_TOUCH_MS + 2 * UiHarness::FRAME_MS, body);
  EXPECT_FALSE(top.quick_slots_a[3]);
  EXPECT_FALSE(fs::exists(config()));
}

TEST_F(QuickMemoryBarTest, OnlyTheSelectedVfosGroupReacts) {
  const struct {
    std::uint8_t selected;
    std::vector<const char*> inert;
  } cases[] = {{0, {"qm_6", "qm_7"}}, {1, {"qm_1", "qm_2"}}, {2, {"qm_1", "qm_2", "qm_6", "qm_7"}}};
  // With selected 2, neither group counts as active, so all four buttons are inert.
  for (const auto& c : cases) {
    build({{2, 7074000, "USB"}, {7, 14020000, "CW-U"}}, c.selected);
    for (const char* item : c.inert) {
      // Every gesture is tried on each inert button: primary click, secondary click and long
      // touch.
      for (PointerButton b : {PointerButton::Primary, PointerButton::Secondary}) h.click(h.item(item).centre(), body, b);
      h.touch_hold(h.item(item).centre(), LONG_TOUCH_MS + 2 * UiHarness::FRAME_MS, body);
    }
    EXPECT_TRUE(test::drain(cmd_rx).empty()) << int(c.selected);
    // Buttons 1 and 6 stay empty and buttons 2 and 7 stay filled, so no store, clear or recall
    // took effect.
    EXPECT_FALSE(top.quick_slots_a[0] || top.quick_slots_b[0]) << int(c.selected);
    EXPECT_TRUE(top.quick_slots_a[1] && top.quick_slots_b[1]) << int(c.selected);
    EXPECT_FALSE(fs::exists(config())) << int(c.selected);
  }
}

TEST_F(QuickMemoryBarTest, TheInactiveGroupIsDrawnDim) {
  build({{7, 14020000, "CW-U"}}, 0);
  const ImDrawData* data = h.draw_data();
  // With A active, the dim fill must span exactly from qm_6 to qm_10.
  const std::optional<ItemRect> dim = test::painted_bounds(data, test::packed(QUICK_FILL_INACTIVE));
  ASSERT_TRUE(dim);
  EXPECT_NEAR(dim->min.x, h.item("qm_6").min.x, 0.001f);
  EXPECT_NEAR(dim->max.x, h.item("qm_10").max.x, 0.001f);
  // The CW colour is not painted for the inactive CW-U slot, yet its frequency text is still
  // drawn.
  EXPECT_EQ(test::count_vertices(data, test::packed(rgb(230, 50, 40))), 0);  // CW's colour only when active
  EXPECT_TRUE(h.shows("14.020.000"));
  EXPECT_TRUE(h.shows("EMPTY"));
}

TEST_F(QuickMemoryBarTest, TenButtonsFillTheRowWithEqualGaps) {
  build({}, 0);
  const float left = h.item("qm_1").min.x;
  const float width = h.item("qm_1").max.x - left;
  for (int i = 1; i <= 10; ++i) {
    const ItemRect r = h.item("qm_" + std::to_string(i));
    // Each button starts one width plus one gap after the one before it.
    EXPECT_NEAR(r.min.x, left + float(i - 1) * (width + QUICK_BUTTON_GAP), 0.01f) << i;
    EXPECT_FLOAT_EQ(r.max.y - r.min.y, QUICK_BUTTON_HEIGHT) << i;
  }
  // The row spans the design width less the window padding on both sides.
  EXPECT_NEAR(h.item("qm_10").max.x - left, DESIGN_WIDTH - 2.0f * ImGui::GetStyle().WindowPadding.x, 0.01f);
}

TEST_F(QuickMemoryBarTest, PositionsOutsideTheBarOrTwiceOverGoAtTheNextSave) {
  // Positions 0 and 11 fall outside 1 to 10, and 3 appears twice. The later entry for 3 is the one
  // kept, and the store into qm_1 triggers the save that drops the rest.
  build({{0, 1000000, "AM"}, {3, 7074000, "USB"}, {3, 7040000, "CW-U"}, {11, 50313000, "USB"}}, 0);
  write_template();
  h.click(h.item("qm_1").centre(), body);
  EXPECT_EQ(saved(), (std::vector<QuickMemory>{{1, 7100000, "LSB"}, {3, 7040000, "CW-U"}}));
}

TEST_F(QuickMemoryBarTest, AStoreThatCannotBeSavedStillHoldsInMemory) {
  build({}, 0);
  const std::string unusable = "quick_memories = [\n";  // not TOML: left as it is
  std::ofstream(config(), std::ios::binary) << unusable;
  // The store still fills the slot and the settings list, while the file is left byte for byte as
  // it was.
  h.click(h.item("qm_2").centre(), body);
  EXPECT_EQ(top.quick_slots_a[1], (QuickSlot{7100000, "LSB"}));
  EXPECT_EQ(shared.settings.quick_memories, (std::vector<QuickMemory>{{2, 7100000, "LSB"}}));
  EXPECT_EQ(read_file(config()), unusable);
}

}  // namespace
}  // namespace rigpanel::ui
