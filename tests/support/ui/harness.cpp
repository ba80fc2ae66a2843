/*
 * Runs ImGui without a window or GPU. The constructor makes a context over the shared or a private
 * font atlas, turns off settings and log files, maps each key to its own index and runs one empty
 * frame. Each later frame advances a simulated clock by FRAME_MS plus any waited gap, passes the
 * input snapshot through the gesture tracker into ImGuiIO, runs the body inside the harness window
 * or bare, and renders. One-frame inputs are then cleared. Gestures are runs of such frames, and
 * the free functions search the rendered draw data for where a colour was painted.
 */
#include "support/ui/harness.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <utility>

#include "ui/widgets/imgui_access.h"
#include "ui/widgets/keyboard_focus.h"

namespace rigpanel::ui::test {
namespace {

// Builds the fonts at scale 1 into the atlas. The RGBA texture is then requested only so the atlas
// holds pixel data; the pointer and size are thrown away.
void bake(Fonts& fonts, ImFontAtlas& atlas) {
  fonts.rebuild_for_scale(atlas, 1.0f);
  // What a renderer would upload; NewFrame insists on a built atlas with texture data.
  unsigned char* pixels = nullptr;
  int w = 0;
  int h = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
}

// One atlas and font set for the whole test program: baking takes tens of milliseconds.
struct SharedFonts {
  ImFontAtlas atlas;
  Fonts fonts;
  SharedFonts() { bake(fonts, atlas); }
};

SharedFonts& shared_fonts() {
  static SharedFonts* shared = new SharedFonts();  // never destroyed: contexts may outlive statics
  return *shared;
}

// The harness window is pinned at the origin, has no decoration, keeps no saved settings and is
// not raised when it gains focus.
constexpr ImGuiWindowFlags WINDOW_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse |
                                          ImGuiWindowFlags_NoBringToFrontOnFocus;

}  // namespace

UiHarness::UiHarness(ImVec2 display, FontAtlas atlas) : context_(nullptr), display_(display) {
  // With Shared the context uses the program-wide baked atlas. With Own, a null atlas makes ImGui
  // create one for this context, which is then baked with this harness's own Fonts.
  context_ = ImGui::CreateContext(atlas == FontAtlas::Shared ? &shared_fonts().atlas : nullptr);
  ImGui::SetCurrentContext(context_);
  if (atlas == FontAtlas::Own) {
    own_fonts_ = std::make_unique<Fonts>();
    bake(*own_fonts_, *ImGui::GetIO().Fonts);
  }
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::GetIO().LogFilename = nullptr;
  // Each key index maps to itself, so press_key can index KeysDown directly with an ImGuiKey
  // value.
  for (int k = 0; k < ImGuiKey_COUNT; ++k) ImGui::GetIO().KeyMap[k] = k;
  enable_keyboard_navigation(context_);  // as the shell does
  // Lines as geometry with a transparent fringe, as the translucent ones always are, so that
  // painted_bounds finds their edges; a textured line paints the same shape from a wider quad.
  ImGui::GetStyle().AntiAliasedLinesUseTex = false;
  registry_.attach(context_);
  frame([] {});  // the window exists from here on, so the next frame can hover it
}

UiHarness::~UiHarness() {
  // The registry is detached while the context it is attached to still exists.
  registry_.detach();
  ImGui::DestroyContext(context_);
}

// own_fonts_ is set only for FontAtlas::Own, so whether it is present decides which Fonts match
// this context's atlas.
const Fonts& UiHarness::fonts() const { return own_fonts_ ? *own_fonts_ : shared_fonts().fonts; }

void UiHarness::frame(const Body& body) { frame_in(body, true); }

void UiHarness::frame_bare(const Body& body) { frame_in(body, false); }

void UiHarness::frame_in(const Body& body, bool own_window) {
  ImGui::SetCurrentContext(context_);
  // A waited gap counts for one frame only. After wait(100), the next frame advances the clock by
  // 116 ms and the one after by 16 ms.
  const std::int64_t step = FRAME_MS + std::exchange(gap_ms_, 0);
  snapshot_.time_ms += step;
  const FrameInput& in = tracker_.step(snapshot_);

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = display_;
  io.DeltaTime = float(step) / 1000.0f;
  // A pointer outside the window reaches ImGui as -FLT_MAX on both axes, so nothing is hovered.
  io.MousePos = in.snapshot.pointer_inside ? ImVec2(in.snapshot.pointer_x, in.snapshot.pointer_y)
                                           : ImVec2(-FLT_MAX, -FLT_MAX);
  for (std::size_t b = 0; b < in.snapshot.buttons.size(); ++b) io.MouseDown[b] = in.snapshot.buttons[b];
  io.MouseWheel = in.snapshot.wheel_y;
  // Typed text is queued for this frame and cleared after it, so each typed string reaches exactly
  // one frame.
  if (!pending_text_.empty()) io.AddInputCharactersUTF8(pending_text_.c_str());

  ImGui::NewFrame();
  if (own_window) {
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(display_);
    ImGui::Begin("##harness", nullptr, WINDOW_FLAGS);
    text_.clear();
    // While capture is on, the body's text goes to ImGui's log buffer. It is copied into text_
    // before the log is closed and the buffer emptied for the next frame.
    if (capture_) ImGui::LogToBuffer();
    body();
    if (capture_) {
      text_.assign(GImGui->LogBuffer.c_str());
      ImGui::LogFinish();
      GImGui->LogBuffer.clear();  // LogToBuffer insists on an empty buffer
    }
    ImGui::End();
  } else {
    // Bare frames capture nothing, so text() is empty after them.
    text_.clear();
    body();
  }
  ImGui::Render();

  // The wheel is reset after the frame, so wheel(1) followed by two frames scrolls only in the
  // first.
  snapshot_.wheel_y = 0.0f;
  pending_text_.clear();
}

void UiHarness::frames(int count, const Body& body) {
  for (int i = 0; i < count; ++i) frame(body);
}

void UiHarness::move_to(ImVec2 p) {
  snapshot_.pointer_x = p.x;
  snapshot_.pointer_y = p.y;
  snapshot_.pointer_inside = true;
}

void UiHarness::leave() { snapshot_.pointer_inside = false; }

void UiHarness::press(PointerButton b) { snapshot_.buttons[static_cast<std::size_t>(b)] = true; }

void UiHarness::release(PointerButton b) { snapshot_.buttons[static_cast<std::size_t>(b)] = false; }

void UiHarness::wheel(float y) { snapshot_.wheel_y = y; }

void UiHarness::type(std::string_view utf8) { pending_text_.append(utf8); }

void UiHarness::set_touch(bool from_touch) { snapshot_.from_touch = from_touch; }

void UiHarness::press_key(ImGuiKey key) {
  ImGui::SetCurrentContext(context_);
  // Setting KeysDown by ImGuiKey works only because the constructor mapped each key to its own
  // index.
  ImGui::GetIO().KeysDown[key] = true;
}

void UiHarness::release_key(ImGuiKey key) {
  ImGui::SetCurrentContext(context_);
  ImGui::GetIO().KeysDown[key] = false;
}

void UiHarness::hold_ctrl(bool down) {
  ImGui::SetCurrentContext(context_);
  ImGui::GetIO().KeyCtrl = down;
}

// Both frames go through gesture_frame, so bare_gestures decides whether the harness window wraps
// them.
void UiHarness::tap_key(ImGuiKey key, const Body& body) {
  press_key(key);
  gesture_frame(body);
  release_key(key);
  gesture_frame(body);
}

void UiHarness::ctrl_tab(const Body& body) {
  hold_ctrl(true);
  tap_key(ImGuiKey_Tab, body);
  hold_ctrl(false);  // ImGui moves the focus when Ctrl goes up
  gesture_frame(body);
}

namespace {

// The top-level window (region) that holds `p`, the front-most first.
ImGuiWindow* region_at(ImVec2 p) {
  // Walks the window list from its end and returns the first active, visible root window whose
  // rectangle contains p. Child windows are skipped, so the result is always a top-level region.
  ImGuiContext& g = *GImGui;
  for (int i = g.Windows.Size - 1; i >= 0; --i) {
    ImGuiWindow* w = g.Windows[i];
    if (w->WasActive && w == w->RootWindow && !w->Hidden && w->Rect().Contains(p)) return w;
  }
  return nullptr;
}

}  // namespace

bool UiHarness::has_shown_focus(std::string_view name) const {
  ImGui::SetCurrentContext(context_);
  const ImGuiID id = registry_.find_id(name);
  const ItemState s = item_state();
  // A zero id means the name has no registered id; this counts as not focused even when ImGui's
  // nav id is also zero.
  return id != 0 && s.nav_focus == id && !s.focus_hidden;
}

bool UiHarness::focus_by_keys(std::string_view name, const Body& body, int max_keys) {
  ImGuiID last = 0;
  bool turn = false;
  // Each pass sends one gesture. It stops once the focus is shown and gives up if the control is
  // unknown. It uses Ctrl+Tab while the focused region is not the one under the target's centre,
  // taps Down to reveal a hidden focus, and otherwise steps towards the target. The final check
  // covers the effect of the last key.
  for (int keys = 0; keys < max_keys; ++keys) {
    if (has_shown_focus(name)) return true;
    const std::optional<ItemRect> target = registry_.find(name);
    if (!target || registry_.find_id(name) == 0) return false;
    ImGuiContext& g = *GImGui;
    ImGuiWindow* region = region_at(target->centre());
    if (g.NavWindow == nullptr || g.NavWindow->RootWindow != region) {
      ctrl_tab(body);
      continue;
    }
    const ItemState s = item_state();
    if (s.nav_focus == 0 || s.focus_hidden) {
      tap_key(ImGuiKey_DownArrow, body);  // the first arrow only shows the focus
      continue;
    }
    // A key that moved nothing turns the walk to the other axis for one key.
    turn = s.nav_focus == last && !turn;
    last = s.nav_focus;
    const ImRect now = ImGui::WindowRectRelToAbs(g.NavWindow, g.NavWindow->NavRectRel[g.NavLayer]);
    const ImVec2 c = now.GetCenter();
    const ImVec2 t = target->centre();
    // Two items share a row when either centre lies within the other's vertical span. For example,
    // a focus spanning y 100 to 120 and a target centred at y 110 share a row, so the next key is
    // Left or Right unless turned.
    const bool same_row = (t.y >= now.Min.y && t.y <= now.Max.y) || (c.y >= target->min.y && c.y <= target->max.y);
    if (same_row != turn) {
      tap_key(t.x > c.x ? ImGuiKey_RightArrow : ImGuiKey_LeftArrow, body);
    } else {
      tap_key(t.y > c.y ? ImGuiKey_DownArrow : ImGuiKey_UpArrow, body);
    }
  }
  return has_shown_focus(name);
}

void UiHarness::click(ImVec2 p, const Body& body, PointerButton b) {
  move_to(p);
  press(b);
  gesture_frame(body);
  release(b);
  gesture_frame(body);
}

void UiHarness::drag(ImVec2 from, ImVec2 to, int steps, const Body& body) {
  move_to(from);
  press();
  gesture_frame(body);
  // There is at least one move frame, so steps 0 still reaches `to` before the release. With steps
  // 4, the pointer visits 25%, 50%, 75% and 100% of the way.
  const int n = std::max(1, steps);
  for (int i = 1; i <= n; ++i) {
    const float t = float(i) / float(n);
    move_to(ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    gesture_frame(body);
  }
  release();
  gesture_frame(body);
}

void UiHarness::touch_hold(ImVec2 p, std::int64_t hold_ms, const Body& body) {
  set_touch(true);
  move_to(p);
  press();
  gesture_frame(body);
  // The hold is measured on the harness clock, which each frame advances by FRAME_MS. Without a
  // wait, hold_ms 500 takes 32 frames (512 ms) after the press frame.
  const std::int64_t start = now_ms();
  while (now_ms() - start < hold_ms) gesture_frame(body);
  release();
  gesture_frame(body);
  set_touch(false);
}

ItemRect UiHarness::item(std::string_view name) const {
  const std::optional<ItemRect> rect = registry_.find(name);
  EXPECT_TRUE(rect.has_value()) << "no control named " << name << " in the last frame";
  // EXPECT_TRUE does not stop the test, so an absent name yields an empty ItemRect and the test
  // goes on.
  return rect.value_or(ItemRect{});
}

const ImDrawData* UiHarness::draw_data() const {
  // Switches to this harness's context first, because GetDrawData reads the current context.
  ImGui::SetCurrentContext(context_);
  return ImGui::GetDrawData();
}

ImU32 packed(Color32 c) { return IM_COL32(c.r, c.g, c.b, c.a); }

namespace {

template <typename Visit>
void for_each_vertex(const ImDrawData* data, Visit visit) {
  if (data == nullptr) return;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    for (const ImDrawVert& v : list->VtxBuffer) visit(v);
  }
}

}  // namespace

// The box starts at the first matching vertex and widens with each later one. A colour seen once
// gives a zero-size box, and null data or no match gives none.
std::optional<ItemRect> bounds_of_colour(const ImDrawData* data, ImU32 colour) {
  std::optional<ItemRect> box;
  for_each_vertex(data, [&](const ImDrawVert& v) {
    if (v.col != colour) return;
    if (!box) {
      box = ItemRect{v.pos, v.pos};
      return;
    }
    box->min = ImVec2(std::min(box->min.x, v.pos.x), std::min(box->min.y, v.pos.y));
    box->max = ImVec2(std::max(box->max.x, v.pos.x), std::max(box->max.y, v.pos.y));
  });
  return box;
}

namespace {

void grow(std::optional<ItemRect>& box, ImVec2 p) {
  if (!box) {
    box = ItemRect{p, p};
    return;
  }
  box->min = ImVec2(std::min(box->min.x, p.x), std::min(box->min.y, p.y));
  box->max = ImVec2(std::max(box->max.x, p.x), std::max(box->max.y, p.y));
}

}  // namespace

std::optional<ItemRect> painted_bounds(const ImDrawData* data, ImU32 colour) {
  std::optional<ItemRect> solid;
  std::optional<ItemRect> fringe;
  if (data == nullptr) return solid;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback != nullptr) continue;
      // Indices are read three at a time, with the command's vertex and index offsets applied, so
      // tri holds one triangle. Callback commands carry no geometry and are skipped.
      for (unsigned int t = 0; t + 2 < cmd.ElemCount; t += 3) {
        const ImDrawVert* tri[3];
        bool ours = false;
        for (unsigned int k = 0; k < 3; ++k) {
          tri[k] = &list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + t + k]];
          ours = ours || tri[k]->col == colour;
        }
        if (!ours) continue;
        // A fringe vertex belongs to the shape whose solid vertex shares its triangle.
        for (const ImDrawVert* v : tri) {
          if (v->col == colour) grow(solid, v->pos);
          else if ((v->col & IM_COL32_A_MASK) == 0) grow(fringe, v->pos);
        }
      }
    }
  }
  if (!solid || !fringe) return solid;
  const auto mid = [](ImVec2 a, ImVec2 b) { return ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f); };
  // Each edge is the midpoint of the solid and fringe extents. For example, solid x from 10 to 50
  // with fringe from 9 to 51 gives 9.5 to 50.5.
  return ItemRect{mid(solid->min, fringe->min), mid(solid->max, fringe->max)};
}

int count_vertices(const ImDrawData* data, ImU32 colour) {
  int n = 0;
  for_each_vertex(data, [&](const ImDrawVert& v) { n += v.col == colour ? 1 : 0; });
  return n;
}

int count_callbacks(const ImDrawData* data, ImDrawCallback callback) {
  int n = 0;
  if (data == nullptr) return 0;
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer) n += cmd.UserCallback == callback ? 1 : 0;
  }
  return n;
}

CommandChannel make_command_channel(std::size_t capacity) {
  auto [tx, rx] = make_channel<cat::CatCommand>(capacity);
  return CommandChannel{std::move(tx), std::move(rx)};
}

std::vector<cat::CatCommand> drain(Receiver<cat::CatCommand>& rx) {
  std::vector<cat::CatCommand> out;
  while (std::optional<cat::CatCommand> c = rx.try_recv()) out.push_back(std::move(*c));
  return out;
}

}  // namespace rigpanel::ui::test
