// The whole panel worked from the keyboard: arrows and Ctrl+Tab move the focus, Space clicks.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "support/ui/headless_app.h"
#include "support/ui/harness.h"
#include "ui/shell/app.h"

namespace rigpanel::ui {
namespace {


// The application with both VFOs tuned and one quick memory stored, its windows settled.
struct Panel : test::HeadlessApp {
  Panel() {
    build();
    app->shared.radio_state.vfo_a_hz = 14074000;
    app->shared.radio_state.vfo_b_hz = 7040000;
    app->shared.radio_state.vfo_a_mode = "USB";
    app->shared.radio_state.vfo_b_mode = "LSB";
    app->top.quick_slots_a[1] = QuickSlot{14230000, "USB"};
    run(3);
  }
};

// What a control did: the commands it sent and what it changed in the panel.
struct Effect {
  std::vector<cat::CatCommand> sent;
  MainTab tab;
  std::optional<QuickSlot> first_slot;
  std::uint64_t tuning_step_index;
  bool operator==(const Effect&) const = default;
};

Effect effect_of(Panel& p) {
  return Effect{p.sent(), p.app->top.selected_tab, p.app->top.quick_slots_a[0], p.app->right.tuning_step_index};
}

struct Control {
  const char* name;
  const char* kind;
};

// One control of each kind; each has a visible effect on a primary click.
constexpr Control CONTROLS[] = {
    {"vfo_b", "VFO block of the other VFO"},
    {"tab_log", "tab"},
    {"qm_1", "empty quick-memory button (stores)"},
    {"qm_2", "filled quick-memory button (recalls)"},
    {"ring SCAN <", "half-ring button"},
    {"ring SPAN", "cycling half-ring button"},
    {"STEP", "value button"},
    {"LEVEL", "cycling value button"},
    {"20m", "band button"},
    {"CW-U", "mode button"},
};

TEST(Keyboard, SpaceOnAControlFocusedByTheKeysActsAsItsPrimaryClick) {
  for (const Control& c : CONTROLS) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.kind);
    Effect clicked;
    {
      Panel p;
      const Effect before = effect_of(p);
      p.h.click(p.h.item(c.name).centre(), p.body);
      p.run(1);
      clicked = effect_of(p);
      ASSERT_NE(clicked, before) << "the click does nothing";
    }
    Panel p;
    ASSERT_TRUE(p.h.focus_by_keys(c.name, p.body)) << "the keys never reach it";
    EXPECT_EQ(effect_of(p).sent, std::vector<cat::CatCommand>{}) << "moving the focus sent something";
    p.h.tap_key(ImGuiKey_Space, p.body);
    p.run(1);
    EXPECT_EQ(effect_of(p), clicked);
  }
}

TEST(Keyboard, AFocusedControlShowsItsFocusFrame) {
  const ImU32 frame_colour = ImGui::ColorConvertFloat4ToU32(ImGuiStyle().Colors[ImGuiCol_NavHighlight]);
  for (const Control& c : CONTROLS) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.kind);
    Panel p;
    EXPECT_FALSE(test::bounds_of_colour(p.h.draw_data(), frame_colour)) << "a frame before any key";
    ASSERT_TRUE(p.h.focus_by_keys(c.name, p.body));
    const std::optional<ItemRect> frame = test::bounds_of_colour(p.h.draw_data(), frame_colour);
    ASSERT_TRUE(frame) << "no focus frame";
    const ItemRect item = p.h.item(c.name);
    // Around the control, as high as it, no farther out than ImGui's own frame around its buttons
    // (a half ring's frame follows its shape, narrower than its rectangle).
    constexpr float FAR = 5.0f;
    EXPECT_NEAR(frame->min.y, item.min.y, FAR);
    EXPECT_NEAR(frame->max.y, item.max.y, FAR);
    EXPECT_GE(frame->min.x, item.min.x - FAR);
    EXPECT_LE(frame->max.x, item.max.x + FAR);
    EXPECT_GT(frame->max.x - frame->min.x, (item.max.x - item.min.x) * 0.5f);
  }
}

TEST(Keyboard, AControlWhoseFocusIsNotShownIgnoresSpace) {
  for (const Control& c : {CONTROLS[1], CONTROLS[4], CONTROLS[8]}) {
    SCOPED_TRACE(c.name);
    Panel p;
    ASSERT_TRUE(p.h.focus_by_keys(c.name, p.body));
    // The pointer is used: ImGui hides the focus frame, the focus stays where it was.
    p.h.click(ImVec2(1.0f, 995.0f), p.body);
    p.run(1);
    ASSERT_FALSE(p.h.has_shown_focus(c.name));
    const Effect before = effect_of(p);
    p.h.tap_key(ImGuiKey_Space, p.body);
    p.run(1);
    EXPECT_EQ(effect_of(p), before);
  }
}

// Ctrl+Tab lists the windows it can focus by the text before their id; without one it says "(Untitled)".
TEST(Keyboard, TheWindowListNamesEachRegion) {
  Panel p;
  std::vector<std::string> names;
  for (const ImGuiWindow* window : GImGui->Windows) {
    if (!window->WasActive || window != window->RootWindow || (window->Flags & ImGuiWindowFlags_NoNavFocus)) continue;
    const char* name = window->Name;
    names.emplace_back(name, ImGui::FindRenderedTextEnd(name));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Central area", "Left panel", "Right panel"}));
}

// Text typed into a field, Space as a key and as a character, with a control focused before.
TEST(Keyboard, KeysTypedIntoTheLogAndMemoryTextFieldsStayThere) {
  struct Field {
    const char* tab;
    const char* name;
    std::string (*text)(const RigpanelApp&);
    const char* typed;
  };
  const Field fields[] = {
      {"tab_log", "log_call_field", [](const RigpanelApp& a) { return a.log_tab.form.call; }, "W1 AW"},
      {"tab_log", "log_comment", [](const RigpanelApp& a) { return a.log_tab.form.comment; }, "w1 aw"},
      {"tab_memory", "search", [](const RigpanelApp& a) { return a.memory_tab.search; }, "w1 aw"},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    Panel p;
    p.h.click(p.h.item(f.tab).centre(), p.body);
    p.run(2);
    ASSERT_TRUE(p.h.focus_by_keys("20m", p.body));
    (void)p.sent();
    p.h.click(p.h.item(f.name).centre(), p.body);
    p.run(1);
    for (const char* text : {"w1", " ", "aw"}) {
      const bool space = *text == ' ';
      if (space) p.h.press_key(ImGuiKey_Space);
      p.h.type(text);
      p.run(1);
      if (space) p.h.release_key(ImGuiKey_Space);
      p.run(1);
    }
    EXPECT_EQ(f.text(*p.app), f.typed);
    EXPECT_EQ(p.sent(), std::vector<cat::CatCommand>{});
  }
}

}  // namespace
}  // namespace rigpanel::ui
