/*
 * Draws the ten quick-memory buttons as two groups of five, one per VFO, and turns each active
 * button's gesture into a store, clear or recall. draw_quick_memory_bar builds a QuickGroup for
 * each VFO from the radio state and TopState's rows. draw_group passes each button to
 * draw_quick_mem_button, which maps the ImGui response to a QuickGesture, then quick_action to a
 * QuickAction, and paints the result. Recalls leave as CAT commands once a group is drawn. A store
 * or clear rebuilds the settings' quick memories and saves them in that same frame.
 */
#include "ui/top/quick_memory_bar.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "app/logging.h"
#include "settings/quick_memory_save.h"
#include "ui/top/state.h"
#include "ui/top/style.h"
#include "ui/top/vfo_row.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/layout.h"

namespace rigpanel::ui {
namespace {

// BUTTON_IDS is indexed by group.first + i, which runs from 0 to 9 across both groups.
constexpr std::size_t QUICK_BUTTON_COUNT = 2 * QUICK_SLOTS_PER_VFO;
// Keys the buttons by position, and names them for the tests.
constexpr std::array<const char*, QUICK_BUTTON_COUNT> BUTTON_IDS = {
    "qm_1", "qm_2", "qm_3", "qm_4", "qm_5", "qm_6", "qm_7", "qm_8", "qm_9", "qm_10"};

// What one button did this frame: `recall` carries a copy of a filled slot to send, `changed`
// marks a store or clear that must be saved. The default, empty and false, is what an inactive
// button returns.
struct ButtonResult {
  std::optional<QuickSlot> recall;
  bool changed = false;
};

// One VFO's five buttons and what they store from.
struct QuickGroup {
  // The references point into TopState and the radio state; a group is a temporary that lives only
  // for one draw_group call.
  QuickSlotRow& slots;
  std::size_t first;  // index of its first button among the ten
  std::uint32_t current_hz;
  const std::string& current_mode;
  bool active;
  Vfo vfo;
};

// A long touch or secondary click is checked before a click, so a frame that reports both clears
// rather than recalls or stores.
QuickGesture gesture_of(const ButtonResponse& r) {
  if (r.long_touched || r.secondary_clicked) return QuickGesture::Clear;
  if (r.clicked) return QuickGesture::PrimaryClick;
  return QuickGesture::None;
}

// The button's face, from the slot as it stands after this frame's gesture.
void paint_button(ImVec2 min, ImVec2 max, Color32 fill, const std::optional<QuickSlot>& slot, bool active,
                  const FrameContext& frame) {
  const Painter painter(ImGui::GetWindowDrawList());
  const auto font = [&](float points) { return font_or_current(frame.fonts, FontFamily::Proportional, points); };
  painter.rect_filled(min, max, fill, PANEL_BUTTON_ROUNDING);
  if (!slot) {
    painter.text_centred(font(QUICK_EMPTY_SIZE), QUICK_EMPTY_SIZE, min, max, QUICK_TEXT_DIM, "EMPTY");
    return;
  }
  // A rectangle of no size centres the text on its point.
  const float cx = (min.x + max.x) * 0.5f;
  const float cy = (min.y + max.y) * 0.5f;
  // The frequency sits above the centre and the mode below it: a button centred at y = 100 puts
  // the frequency at 94 and the mode at 108.
  const ImVec2 frequency_at(cx, cy - QUICK_FREQUENCY_RISE);
  const ImVec2 mode_at(cx, cy + QUICK_MODE_DROP);
  painter.text_centred(font(QUICK_FREQUENCY_SIZE), QUICK_FREQUENCY_SIZE, frequency_at, frequency_at,
                       active ? QUICK_FREQUENCY_TEXT : QUICK_TEXT_DIM, quick_memory_frequency_text(slot->frequency));
  painter.text_centred(font(QUICK_MODE_SIZE), QUICK_MODE_SIZE, mode_at, mode_at,
                       active ? get_mode_color(slot->mode) : QUICK_TEXT_DIM, slot->mode);
}

// An inactive button senses only hovering and never touches its slot.
ButtonResult draw_quick_mem_button(const char* id, std::optional<QuickSlot>& slot, std::uint32_t current_hz,
                                   const std::string& current_mode, float width, bool active,
                                   const FrameContext& frame) {
  const ImVec2 size(width, QUICK_BUTTON_HEIGHT);
  // The Dummy takes the same size as an active button, so both groups keep the same layout while
  // this one ignores input.
  if (!active) {
    ImGui::Dummy(clamp_size(size));
    note_item(id);
    paint_button(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), QUICK_FILL_INACTIVE, slot, false, frame);
    return {};
  }

  const ButtonResponse r = interact(id, size, frame.input);
  ButtonResult result;
  // The slot's state before the gesture picks the action: a click on an empty slot stores and on a
  // filled one recalls, so Recall only ever dereferences a filled slot.
  switch (quick_action(slot.has_value(), gesture_of(r))) {
    case QuickAction::Store:
      slot = QuickSlot{current_hz, current_mode};
      result.changed = true;
      break;
    case QuickAction::Clear:
      slot.reset();
      result.changed = true;
      break;
    case QuickAction::Recall:
      result.recall = *slot;
      break;
    case QuickAction::None:
      break;
  }
  // Painted after the switch, so a store or clear already shows on the button's face in this
  // frame.
  paint_button(r.min, r.max, painted_button_fill(r.hovered, r.held), slot, true, frame);
  paint_focus_frame(r.min, r.max, PANEL_BUTTON_ROUNDING);
  return result;
}

cat::CatCommand frequency_command(Vfo vfo, std::uint32_t hz) {
  if (vfo == Vfo::A) return cat::CatCommand::SetVfoAFreq{hz};
  return cat::CatCommand::SetVfoBFreq{hz};
}

// Draws the group's five buttons and sends the last recall among them; true when one was stored or
// cleared.
bool draw_group(const QuickGroup& group, float width, Sender<cat::CatCommand>& cat_command_tx,
                const FrameContext& frame) {
  std::optional<QuickSlot> recall;
  bool changed = false;
  for (std::size_t i = 0; i < QUICK_SLOTS_PER_VFO; ++i) {
    // Every button except the very first of the ten stays on the row; group B (first = 5)
    // therefore continues A's line.
    if (group.first + i > 0) ImGui::SameLine();
    ButtonResult r = draw_quick_mem_button(BUTTON_IDS[group.first + i], group.slots[i], group.current_hz,
                                           group.current_mode, width, group.active, frame);
    // A later recall replaces an earlier one, so only the last in the group is sent.
    if (r.recall) recall = std::move(r.recall);
    changed = changed || r.changed;
  }
  // The mode is queued before the frequency, so the two commands reach the radio in that order.
  if (recall) {
    // The radio applies the mode to the selected VFO, which is this group's. A full or closed
    // channel drops either command on its own.
    (void)cat_command_tx.try_send(cat::CatCommand::SetMainMode{recall->mode});
    (void)cat_command_tx.try_send(frequency_command(group.vfo, recall->frequency));
  }
  return changed;
}

// One entry per filled button, in position order 1 to 10.
std::vector<settings::QuickMemory> quick_memories_from_slots(const QuickSlotRow& a, const QuickSlotRow& b) {
  std::vector<settings::QuickMemory> memories;
  for (std::size_t i = 0; i < QUICK_BUTTON_COUNT; ++i) {
    const std::optional<QuickSlot>& slot = i < QUICK_SLOTS_PER_VFO ? a[i] : b[i - QUICK_SLOTS_PER_VFO];
    if (slot) memories.push_back({static_cast<std::uint8_t>(i + 1), slot->frequency, slot->mode});
  }
  return memories;
}

// Not this folder's namespace: the save's warnings have always been logged under this target.
constexpr std::string_view SAVE_LOG_TARGET = "rigpanel::ui::gui";

// A warning from the save is logged and the bar carries on; the slots keep their new state either
// way.
void save(const QuickMemoryBarState& state, const settings::AppSettings& settings) {
  const settings::SaveOutcome outcome = settings::save_quick_memories(state.config_path, settings);
  if (outcome.warning) logger(SAVE_LOG_TARGET)->warn("{}", *outcome.warning);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const QuickSlot& slot) {
  return out << "QuickSlot{" << slot.frequency << ", \"" << slot.mode << "\"}";
}

// Both rows are cleared first, so any position absent from `memories` stays empty; position 7
// lands in row_b[1].
void fill_quick_slots(const std::vector<settings::QuickMemory>& memories, QuickSlotRow& row_a,
                      QuickSlotRow& row_b) {
  row_a = {};
  row_b = {};
  for (const settings::QuickMemory& memory : memories) {
    QuickSlot slot{memory.frequency, memory.mode};
    if (memory.position >= 1 && memory.position <= 5) {
      row_a[memory.position - 1u] = std::move(slot);
    } else if (memory.position >= 6 && memory.position <= 10) {
      row_b[memory.position - 6u] = std::move(slot);
    }
  }
}

// A clear on an empty slot does nothing, and no gesture means no action.
QuickAction quick_action(bool filled, QuickGesture gesture) {
  switch (gesture) {
    case QuickGesture::Clear:
      return filled ? QuickAction::Clear : QuickAction::None;
    case QuickGesture::PrimaryClick:
      return filled ? QuickAction::Recall : QuickAction::Store;
    case QuickGesture::None:
      break;
  }
  return QuickAction::None;
}

// With 600 points available the nine gaps take 54, leaving 54.6 per button; with 40 points the
// result is negative and becomes 1.
float quick_button_width(float available) {
  const float gaps = (QUICK_BUTTON_COUNT - 1) * QUICK_BUTTON_GAP;
  const float width = (available - gaps) / QUICK_BUTTON_COUNT;
  return width >= 1.0f ? width : 1.0f;  // NaN fails the test too
}

// For 7100000 the dot goes in at index 4 ("7100.000"), then at index 1 ("7.100.000"); placing the
// right-hand dot first keeps the left index valid. 950 stays as is, 1000 becomes "1.000".
std::string quick_memory_frequency_text(std::uint32_t hz) {
  std::string text = std::to_string(hz);
  const std::size_t digits = text.size();
  if (digits > 3) text.insert(digits - 3, 1, '.');
  if (digits > 6) text.insert(digits - 6, 1, '.');
  return text;
}

void draw_quick_memory_bar(TopState& top, SharedState& shared, FrameContext& frame) {
  const cat::RadioState& state = shared.radio_state;
  // The horizontal spacing becomes QUICK_BUTTON_GAP, the gap quick_button_width subtracts, so the
  // ten buttons fill the width; the push must stay paired with the pop below.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(QUICK_BUTTON_GAP, ImGui::GetStyle().ItemSpacing.y));
  const float width = quick_button_width(ImGui::GetContentRegionAvail().x);
  // Both groups are drawn every frame; which one reacts follows from vfo_b_selected.
  const bool a_changed = draw_group({.slots = top.quick_slots_a,
                                     .first = 0,
                                     .current_hz = state.vfo_a_hz,
                                     .current_mode = state.vfo_a_mode,
                                     .active = vfo_is_active(state.vfo_b_selected, Vfo::A),
                                     .vfo = Vfo::A},
                                    width, shared.cat_command_tx, frame);
  const bool b_changed = draw_group({.slots = top.quick_slots_b,
                                     .first = QUICK_SLOTS_PER_VFO,
                                     .current_hz = state.vfo_b_hz,
                                     .current_mode = state.vfo_b_mode,
                                     .active = vfo_is_active(state.vfo_b_selected, Vfo::B),
                                     .vfo = Vfo::B},
                                    width, shared.cat_command_tx, frame);
  ImGui::PopStyleVar();

  // Written only in a frame in which a button was stored or cleared, never per frame.
  if (a_changed || b_changed) {
    // The whole list is rebuilt from both rows and replaces what the settings held before it is
    // saved.
    shared.settings.quick_memories = quick_memories_from_slots(top.quick_slots_a, top.quick_slots_b);
    save(top.quick_memory_bar, shared.settings);
  }
}

}  // namespace rigpanel::ui
