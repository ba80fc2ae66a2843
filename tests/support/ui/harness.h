#pragma once
// Headless ImGui for widget and panel tests: a context with the real fonts, no window and no GL,
// pointer, wheel and text injected frame by frame, controls found by name, and the real command
// channel drained for assertions.
//
// ImGui 1.86 reads the pointer once per frame and has no event queue, so a click is a press in one
// frame and a release in the next, and hover uses the previous frame's window rectangles: the
// harness runs one warm-up frame of its window when it is made. A frame:
//
//   UiHarness h;
//   h.frame([&] { result = draw_colored_button("TX", SWITCH_ON, 80, h.input(), h.fonts()); });
//   h.click(h.item("TX").centre(), body);   // press frame, release frame
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/channel.h"
#include "cat/commands.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/input.h"
#include "ui/widgets/paint.h"

namespace rigpanel::ui {
// gtest prints colours as (r,g,b,a).
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace rigpanel::ui

namespace rigpanel::ui::test {

using Body = std::function<void()>;

// Own: the context gets an atlas of its own, for code that rebuilds the context's fonts itself
// (RigpanelApp); the shared one is baked once for the whole test program.
enum class FontAtlas : std::uint8_t { Shared, Own };

class UiHarness {
 public:
  static constexpr std::int64_t FRAME_MS = 16;

  explicit UiHarness(ImVec2 display = ImVec2(DESIGN_WIDTH, DESIGN_HEIGHT), FontAtlas atlas = FontAtlas::Shared);
  ~UiHarness();
  UiHarness(const UiHarness&) = delete;
  UiHarness& operator=(const UiHarness&) = delete;

  // One frame: the pending input goes in, `body` runs inside a window covering the display, the
  // frame is rendered (draw_data() holds it until the next frame). The wheel and typed text last
  // one frame; pointer and buttons stay as set.
  void frame(const Body& body);
  void frames(int count, const Body& body);
  // The same without the harness's window, for code that lays out windows of its own (a whole
  // panel or RigpanelApp::update). Warm such windows up with a frame or two before clicking.
  void frame_bare(const Body& body);

  // Input for the next frame.
  void move_to(ImVec2 p);
  void leave();  // the pointer leaves the window
  void press(PointerButton b = PointerButton::Primary);
  void release(PointerButton b = PointerButton::Primary);
  void wheel(float y);
  void type(std::string_view utf8);
  void set_touch(bool from_touch);  // the following presses come from a touch screen
  void wait(std::int64_t ms) { gap_ms_ += ms; }  // the next frame comes this much later
  // Keys through ImGui 1.86's key map (the harness maps every ImGuiKey to its own index).
  void press_key(ImGuiKey key);
  void release_key(ImGuiKey key);
  void hold_ctrl(bool down);
  // The gestures below run their frames without the harness's window (as frame_bare) while on.
  void bare_gestures(bool on) { bare_gestures_ = on; }

  // Gestures, each a run of frames of `body`.
  void click(ImVec2 p, const Body& body, PointerButton b = PointerButton::Primary);  // 2 frames
  // Press at `from`, move to `to` in `steps` frames, release there: steps + 2 frames.
  void drag(ImVec2 from, ImVec2 to, int steps, const Body& body);
  // A touch held at `p` for at least `hold_ms`, then lifted.
  void touch_hold(ImVec2 p, std::int64_t hold_ms, const Body& body);
  // A key pressed in one frame and released in the next.
  void tap_key(ImGuiKey key, const Body& body);
  // Ctrl+Tab: the keyboard focus goes to the next region (window); 3 frames.
  void ctrl_tab(const Body& body);
  // Moves the keyboard focus to the control named `name` as an operator would: Ctrl+Tab until its
  // region has the focus, then arrows towards it. True when it holds the focus with its frame shown.
  bool focus_by_keys(std::string_view name, const Body& body, int max_keys = 60);
  // The control named `name` holds the keyboard focus and its focus frame is shown.
  [[nodiscard]] bool has_shown_focus(std::string_view name) const;

  [[nodiscard]] const FrameInput& input() const { return tracker_.current(); }
  [[nodiscard]] const Fonts& fonts() const;
  [[nodiscard]] std::int64_t now_ms() const { return snapshot_.time_ms; }
  [[nodiscard]] ImGuiContext* context() const { return context_; }

  // The rectangle a control recorded under `name` in the last frame; fails the test when absent.
  [[nodiscard]] ItemRect item(std::string_view name) const;
  [[nodiscard]] const ItemRegistry& items() const { return registry_; }

  // The last frame's draw data.
  [[nodiscard]] const ImDrawData* draw_data() const;
  // Every text the last frame showed in the harness's window, ImGui's items and painted labels
  // alike, in drawing order (ImGui's log; frame_bare captures nothing).
  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] bool shows(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
  // ImGui keeps one log: a body that opens it itself (LogToClipboard) needs the capture off.
  void capture_text(bool on) { capture_ = on; }

 private:
  ImGuiContext* context_;
  std::unique_ptr<Fonts> own_fonts_;
  ItemRegistry registry_;
  GestureTracker tracker_;
  InputSnapshot snapshot_;
  std::int64_t gap_ms_ = 0;
  std::string pending_text_;
  std::string text_;
  bool capture_ = true;
  bool bare_gestures_ = false;
  ImVec2 display_;

  void frame_in(const Body& body, bool own_window);
  void gesture_frame(const Body& body) { frame_in(body, !bare_gestures_); }
};

// ---- Draw-list queries -------------------------------------------------------------------------

// The packed colour as it stands in the draw list's vertices (premultiplied bytes as they are).
[[nodiscard]] ImU32 packed(Color32 c);
// The bounding box of every vertex of the last frame painted exactly `colour`; none when absent.
[[nodiscard]] std::optional<ItemRect> bounds_of_colour(const ImDrawData* data, ImU32 colour);
// The painted outline of everything filled or stroked in `colour`: each edge halfway between the
// solid vertices and the transparent fringe ImGui adds around them when anti-aliasing, so the result
// does not depend on how exactly the fringe's normals were computed. Without a fringe (anti-aliasing
// off, text) it is the solid vertices' box. None when nothing has that colour.
[[nodiscard]] std::optional<ItemRect> painted_bounds(const ImDrawData* data, ImU32 colour);
[[nodiscard]] int count_vertices(const ImDrawData* data, ImU32 colour);
// How many draw commands call `callback` in the last frame.
[[nodiscard]] int count_callbacks(const ImDrawData* data, ImDrawCallback callback);

// ---- The command channel -----------------------------------------------------------------------

struct CommandChannel {
  Sender<cat::CatCommand> tx;
  Receiver<cat::CatCommand> rx;
};
[[nodiscard]] CommandChannel make_command_channel(std::size_t capacity = 20);
// Every command waiting in the channel, oldest first.
[[nodiscard]] std::vector<cat::CatCommand> drain(Receiver<cat::CatCommand>& rx);

}  // namespace rigpanel::ui::test
