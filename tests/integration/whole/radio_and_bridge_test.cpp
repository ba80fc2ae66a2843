// The whole road: the built program in its window, its CAT port on a pseudo-terminal played by the
// fake radio, its scope reader on the stand-in bridge library, clicked with the X tools. What the
// radio receives is read from the radio's record; what the panel shows, from screenshots, at the
// places the headless layout probe reports for the same settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "cat/commands.h"
#include "cat/poll_list.h"
#include "settings/settings.h"
#include "support/cat/fake_radio.h"
#include "support/cat/pty_radio.h"
#include "support/temp_dir.h"
#include "support/whole/layout_probe.h"
#include "support/whole/program.h"
#include "ui/widgets/paint.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace rigpanel::whole::test;
using rigpanel::cat::test::FakeRadio;
using rigpanel::cat::test::PtyRadio;

// Generous: the suite also runs under the sanitizers, on a busy machine.
constexpr auto LIMIT = 90s;

std::string rgb_text(rigpanel::ui::Color32 c) { return fmt::format("{},{},{}", c.r, c.g, c.b); }

const std::string BLACK = "0,0,0";
const std::string SELECTED = rgb_text(rigpanel::ui::CONTROL_SELECTED);
const std::string SWITCH_ON = rgb_text(rigpanel::ui::SWITCH_ON);
const std::string CW = rgb_text(rigpanel::ui::MODE_CW);

bool eventually(const std::function<bool()>& holds, std::chrono::seconds limit = LIMIT) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// The commands of a run of macros, as the radio records them.
std::vector<std::string> commands_of(const std::vector<std::string>& macros) {
  std::vector<std::string> out;
  for (const std::string& macro : macros) {
    std::size_t start = 0;
    for (std::size_t end = macro.find(';'); end != std::string::npos; end = macro.find(';', start)) {
      out.push_back(macro.substr(start, end + 1 - start));
      start = end + 1;
    }
  }
  return out;
}

bool is_poll(const std::string& command) {
  const auto& polls = rigpanel::cat::manager::POLL_COMMANDS;
  return std::find(polls.begin(), polls.end(), command) != polls.end();
}

// What the radio received from index `from` on that is not one of the polls.
std::vector<std::string> non_polls_since(const FakeRadio& radio, std::size_t from) {
  const std::vector<std::string> all = radio.command_texts();
  std::vector<std::string> out;
  for (std::size_t i = from; i < all.size(); ++i) {
    if (!is_poll(all[i])) out.push_back(all[i]);
  }
  return out;
}

std::size_t count_of(const FakeRadio& radio, const std::string& text) {
  const std::vector<std::string> all = radio.command_texts();
  return static_cast<std::size_t>(std::count(all.begin(), all.end(), text));
}

class RadioAndBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x_.display().empty()) << "Xvfb did not start";
    // Off until the operator switches it on.
    radio_.update([](rigpanel::cat::test::RadioModel& m) {
      m.power_on = false;
      m.mode_b = '3';  // CW-U, whose badge colour differs from VFO A's USB
    });
    // The program loads the bridge library by its bare name.
    fs::create_directories(libs_.path() / "lib");
    fs::create_symlink(RIGPANEL_FAKE_FT4222_LIBRARY, libs_.path() / "lib" / "libft4222.so");

    std::string config(rigpanel::settings::DEFAULT_CONFIG);
    const std::string template_port = "cat1_port = \"/dev/ttyUSB0\"";
    const std::size_t at = config.find(template_port);
    ASSERT_NE(at, std::string::npos);
    config.replace(at, template_port.size(), "cat1_port = \"" + pty_.slave_path() + "\"");
    launch_.config = config;
    launch_.env = {"LD_LIBRARY_PATH=" + (libs_.path() / "lib").string(), "FAKE_FT4222_GATE=" + gate().string()};

    rigpanel::settings::DeserializeResult settings = rigpanel::settings::AppSettings::deserialize(config);
    ASSERT_TRUE(settings) << settings.error().message;
    settings_ = settings.value();
    layout_ = probe_layout(settings_, {"POWER", "status", "40m", "VFO A", "VFO B", "A / B", "vfo_a_label", "scope_waterfall"});
    ASSERT_EQ(layout_.size(), 8u);
  }

  const std::string& display() const { return x_.display(); }
  fs::path gate() const { return libs_.path() / "frames_may_flow"; }
  PixelBox box(const std::string& name, int inset = 3) const { return inside(layout_.at(name), inset); }
  void click_on(unsigned long window, const std::string& name) const {
    const PixelBox b = box(name);
    click(display(), window, b.centre_x(), b.centre_y());
  }
  // The share of the control's inside that shows `colour`.
  double share(const fs::path& shot, const std::string& name, const std::string& colour) const {
    const PixelBox b = box(name);
    return colour_share(shot, b.x, b.y, b.w, b.h, colour);
  }
  fs::path shot_when(const Program& program, unsigned long window, const std::function<bool(const fs::path&)>& ready) {
    return screenshot_when(display(), program, window, ready, LIMIT);
  }

  XServer x_;
  FakeRadio radio_;
  PtyRadio pty_{radio_};
  rigpanel::test::TempDir libs_{"rigpanel_e2e"};
  Launch launch_;
  rigpanel::settings::AppSettings settings_;
  std::map<std::string, rigpanel::ui::ItemRect> layout_;
};

TEST_F(RadioAndBridge, ThePanelDrivesTheRadioShowsTheBridgeAndOutlivesTheLink) {
  Program program(display(), launch_);
  ASSERT_TRUE(program.started());
  std::optional<unsigned long> window = program.find_window("Rigpanel v1.0.0");
  ASSERT_TRUE(window) << program.err();

  // Before the first frame from the bridge the waterfall shows the first compute over the empty ring.
  const auto painted = [&](const fs::path& p) { return share(p, "VFO A", SELECTED) > 0.5; };
  fs::path shot = shot_when(program, *window, painted);
  ASSERT_TRUE(painted(shot));
  EXPECT_EQ(share(shot, "scope_waterfall", BLACK), 1.0);

  // The operator switches the radio on; once its answers say so, the init macros follow.
  click_on(*window, "POWER");
  ASSERT_TRUE(radio_.wait_for_command("PS1;", LIMIT)) << ::testing::PrintToString(radio_.command_texts());
  // The click is in; now one where no control lies, in the window's top-left corner, so that the
  // button no longer shows darker as hovered.
  click(display(), *window, 1, 1);
  const std::vector<std::string> macros = commands_of(
      {settings_.cat_init_macro_1, settings_.cat_init_macro_2, settings_.cat_init_macro_3,
       settings_.cat_init_macro_4, settings_.cat_init_macro_5});
  ASSERT_FALSE(macros.empty());
  const auto macros_arrived = [&] {
    const std::vector<std::string> all = radio_.command_texts();
    return std::search(all.begin(), all.end(), macros.begin(), macros.end()) != all.end();
  };
  ASSERT_TRUE(eventually(macros_arrived)) << ::testing::PrintToString(radio_.command_texts());
  EXPECT_TRUE(radio_.model().power_on);
  shot = shot_when(program, *window, [&](const fs::path& p) { return share(p, "POWER", SWITCH_ON) > 0.5; });
  EXPECT_GT(share(shot, "POWER", SWITCH_ON), 0.5);

  // Frames flow: rows enter the waterfall from the top, and the status shows the radio's callsign.
  std::ofstream(gate()).put('\n');
  const auto rows_shown = [&](const fs::path& p) {
    const PixelBox w = box("scope_waterfall");
    return colour_share(p, w.x, w.y, w.w, 4, BLACK) < 0.5 && share(p, "status", SELECTED) > 0.5;
  };
  shot = shot_when(program, *window, rows_shown);
  EXPECT_TRUE(rows_shown(shot));
  EXPECT_LT(share(shot, "scope_waterfall", BLACK), 1.0);
  // The panel's answer to its first frame must be in before the band button is pressed.
  const std::string scope_mode = *rigpanel::cat::format_cat_command(rigpanel::cat::CatCommand::SetScopeMode{4});
  const std::size_t in_macros = static_cast<std::size_t>(std::count(macros.begin(), macros.end(), scope_mode));
  ASSERT_TRUE(eventually([&] { return count_of(radio_, scope_mode) > in_macros; }))
      << ::testing::PrintToString(radio_.command_texts());

  // The 40 m band button tunes VFO A to the band's edge, and nothing else goes to the radio.
  const std::size_t before_click = radio_.command_texts().size();
  click_on(*window, "40m");
  ASSERT_TRUE(eventually([&] { return !non_polls_since(radio_, before_click).empty(); })) << "nothing came of the click";
  // Two "PS;" later a whole round of polls has passed: nothing more can be on its way.
  const std::size_t polled = count_of(radio_, "PS;");
  ASSERT_TRUE(eventually([&] { return count_of(radio_, "PS;") >= polled + 2; }));
  EXPECT_EQ(non_polls_since(radio_, before_click), std::vector<std::string>{"FA007000000;"});
  EXPECT_EQ(radio_.model().vfo_a_hz, 7000000u);
  shot = shot_when(program, *window, [&](const fs::path& p) { return share(p, "40m", SELECTED) > 0.5; });
  EXPECT_GT(share(shot, "40m", SELECTED), 0.5);

  // The adapter is pulled: the status says so, and the panel still answers the operator.
  pty_.hangup();
  const auto cat_error = [&](const fs::path& p) { return share(p, "status", SWITCH_ON) > 0.5; };
  shot = shot_when(program, *window, cat_error);
  EXPECT_GT(share(shot, "status", SWITCH_ON), 0.5);
  EXPECT_GT(1.0 - share(shot, "status", SWITCH_ON), 0.02);  // with its text on it
  // "A / B" swaps the VFOs at once: VFO A, still selected, now shows VFO B's CW in its badge.
  EXPECT_LT(share(shot, "vfo_a_label", CW), 0.05);
  click_on(*window, "A / B");
  const auto swapped = [&](const fs::path& p) { return share(p, "vfo_a_label", CW) > 0.2; };
  shot = shot_when(program, *window, swapped);
  EXPECT_GT(share(shot, "vfo_a_label", CW), 0.2);
  EXPECT_GT(share(shot, "VFO A", SELECTED), 0.5);

  ASSERT_TRUE(send_wm_delete(display(), *window));
  EXPECT_EQ(program.wait_exit(LIMIT), 0);
  EXPECT_EQ(program.out(), "");
  EXPECT_EQ(program.err(), "");
}

}  // namespace
