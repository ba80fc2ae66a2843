#include "cat/manager.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>
#include <variant>

#include "app/logging.h"
#include "app/thread.h"
#include "app/utf8.h"
#include "cat/parser.h"
#include "cat/poll_list.h"

namespace rigpanel::cat::manager {
namespace {

using std::chrono::milliseconds;

constexpr std::string_view LOG_TARGET = "rigpanel::cat::manager";

std::size_t group_slot(AnswerGroup group) { return static_cast<std::size_t>(group); }

std::uint32_t scan_move(std::uint32_t hz, std::uint32_t step, bool up) {
  constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
  if (up) return step > top - hz ? top : hz + step;
  return step > hz ? 0 : hz - step;
}

}  // namespace

CatManager::CatManager(ManagerConfig config, std::unique_ptr<SerialPort> port, Clock& clock,
                       Sender<RadioState> radio_state_tx, Receiver<CatCommand> cat_command_rx)
    : config_(std::move(config)),
      port_(std::move(port)),
      clock_(clock),
      radio_state_tx_(std::move(radio_state_tx)),
      cat_command_rx_(std::move(cat_command_rx)),
      log_(rigpanel::logger(LOG_TARGET)) {
  const auto start = clock_.now();
  // Ten seconds back: no hold-off is in force at start.
  group_instants_.fill(start - std::chrono::seconds(10));
  last_answer_ = last_poll_ = last_scan_step_ = start;
  publish();
}

bool CatManager::pass() {
  if (!port_) return false;
  take_commands();

  const ReadResult read = port_->read(read_buffer_);
  if (read.status == ReadStatus::Error) {
    fail_read(read.error);
    return false;
  }
  if (read.status == ReadStatus::Data && read.count > 0) take_answers({read_buffer_.data(), read.count});

  check_link();
  handle_power_on();
  if (state_changed_) publish();
  step_scan();
  poll();
  if (config_.poll_ms > 0) clock_.sleep_for(milliseconds(config_.poll_ms));
  state_changed_ = false;
  return true;
}

void CatManager::take_commands() {
  // A channel whose senders are all gone reads as empty, like one with nothing waiting.
  while (auto command = cat_command_rx_.try_recv()) {
    apply_command_to_state(mirror_, *command);
    const AnswerGroup group = answer_group(*command);
    if (group != AnswerGroup::Meter) group_instants_[group_slot(group)] = clock_.now();
    polls_.commanded(group);
    // The radio reports its transmit state in a meter answer ("TX"): that must not undo a switch either.
    if (std::holds_alternative<command::SetTransmit>(command->as_variant())) polls_.commanded(AnswerGroup::Meter);
    state_changed_ = true;
    const auto text = format_cat_command(*command);
    if (!text) continue;
    log_->info("DEBUG SEND: {}", *text);
    (void)port_->write_all(*text);  // a failed write changes nothing; the radio's answers will tell
    clock_.sleep_for(milliseconds(COMMAND_PAUSE_MS));
  }
}

bool CatManager::held_off(AnswerGroup group, Clock::time_point now) const {
  if (group == AnswerGroup::Meter) return false;
  return whole_ms(group_instants_[group_slot(group)], now) <= HOLD_OFF_MS;
}

void CatManager::take_answers(std::span<const std::uint8_t> bytes) {
  rx_buffer_.append(bytes);
  const auto now = clock_.now();
  while (auto answer = rx_buffer_.next_answer()) {
    const auto group = apply_answer(*answer, now);
    if (!group) continue;
    last_answer_ = now;
    if (mirror_.link_error) {
      mirror_.link_error = false;
      state_changed_ = true;
    }
    // Within the hold-off the value still goes into the mirror; it just does not cause a publish.
    if (!held_off(*group, now)) state_changed_ = true;
  }
}

// An answer to a poll written before a command of the answer's group reports the radio as it was
// before that command: it is still the radio's answer (the link lives), but the mirror keeps the
// command. Every other answer goes into the mirror, inside the hold-off too.
std::optional<AnswerGroup> CatManager::apply_answer(std::string_view answer, Clock::time_point now) {
  const auto poll = polls_.answered(answer, now);
  if (!poll || !polls_.overtaken(*poll)) return parse_cat_answer(answer, mirror_);
  RadioState parsed = mirror_;
  const auto group = parse_cat_answer(answer, parsed);
  if (group && !polls_.overtaken(*poll, *group)) mirror_ = std::move(parsed);
  return group;
}

void CatManager::check_link() {
  if (mirror_.link_error || whole_ms(last_answer_, clock_.now()) <= LINK_TIMEOUT_MS) return;
  mirror_.link_error = true;
  state_changed_ = true;
}

void CatManager::handle_power_on() {
  if (mirror_.power_on && !prev_power_on_) {
    log_->info("DEBUG: Radio power ON detected, waiting 6.0s for DSP to boot before sending macros...");
    clock_.sleep_for(std::chrono::seconds(POWER_ON_WAIT_S));
    for (const std::string& macro : config_.macros) {
      // Blanks an operator leaves around a macro in config.toml are not sent.
      const std::string_view text = trim_unicode_space(macro);
      if (text.empty()) continue;
      log_->info("DEBUG SEND MACRO: {}", text);
      (void)port_->write_all(text);
      if (config_.init_delay_ms > 0) clock_.sleep_for(milliseconds(config_.init_delay_ms));
    }
  }
  prev_power_on_ = mirror_.power_on;
}

void CatManager::step_scan() {
  if (mirror_.scan_direction == 0) return;
  const auto now = clock_.now();
  const bool due = now - last_scan_step_ >= milliseconds(SCAN_STEP_INTERVAL_MS);
  if (due) (void)port_->write_all("SM0;");  // a fresh reading for the next step's comparison

  const std::uint8_t level = std::min(mirror_.scan_level, MAX_SCAN_LEVEL);
  if (mirror_.s_meter_raw >= SCAN_S_THRESHOLDS[level]) {
    log_->info("SCAN: Signal >= S{}, stopping scan.", level + 1);
    mirror_.scan_direction = 0;
    publish();
    return;
  }
  if (!due) return;
  polls_.commanded(AnswerGroup::Vfo);  // a step tunes like a command: earlier FA/FB answers must not undo it
  std::uint32_t& hz = mirror_.vfo_b_active() ? mirror_.vfo_b_hz : mirror_.vfo_a_hz;
  hz = scan_move(hz, mirror_.scan_step_hz, mirror_.scan_direction > 0);
  const CatCommand tune = mirror_.vfo_b_active() ? CatCommand{CatCommand::SetVfoBFreq{hz}}
                                                 : CatCommand{CatCommand::SetVfoAFreq{hz}};
  (void)port_->write_all(format_cat_command(tune).value_or(""));
  last_scan_step_ = now;
  publish();
}

void CatManager::poll() {
  const auto now = clock_.now();
  if (now - last_poll_ < milliseconds(POLL_INTERVAL_MS)) return;
  const std::size_t index = poll_index_to_send(poll_index_, mirror_.transmitting);
  (void)port_->write_all(POLL_COMMANDS[index]);
  polls_.polled(POLL_COMMANDS[index], now);
  poll_index_ = (index + 1) % POLL_COMMANDS.size();
  last_poll_ = now;
}

void CatManager::publish() { (void)radio_state_tx_.try_send(mirror_); }

void CatManager::fail_read(const std::string& error) {
  log_->error("CAT read error: {}", error);
  mirror_.link_error = true;
  // The last state there will ever be: wait for room rather than lose the failure.
  (void)radio_state_tx_.send(mirror_);
  port_.reset();
  cat_command_rx_.disconnect();
}

std::unique_ptr<SerialPort> open_or_report(const PortOpener& open_port, Sender<RadioState>& radio_state_tx) {
  OpenResult opened = open_port();
  if (opened.port) return std::move(opened.port);
  rigpanel::logger(LOG_TARGET)->error("Failed to open CAT port: {}", opened.error);
  RadioState failed;
  failed.link_error = true;
  (void)radio_state_tx.send(std::move(failed));
  return nullptr;
}

void run_cat_manager(std::string port, std::uint32_t baud, std::uint64_t poll_ms, std::uint64_t init_delay_ms,
                     InitMacros macros, Sender<RadioState> radio_state_tx, Receiver<CatCommand> cat_command_rx) {
  auto serial = open_or_report(
      [&] { return TermiosSerialPort::open(port, baud, milliseconds(READ_TIMEOUT_MS)); }, radio_state_tx);
  if (!serial) return;  // cat_command_rx goes with this frame, so blocked senders are released
  SteadyClock clock;
  CatManager link({poll_ms, init_delay_ms, std::move(macros)}, std::move(serial), clock, std::move(radio_state_tx),
                  std::move(cat_command_rx));
  while (link.pass()) {
  }
}

void start_cat_thread(std::string port, std::uint32_t baud, std::uint64_t poll_ms, std::uint64_t init_delay_ms,
                      InitMacros macros, Sender<RadioState> radio_state_tx, Receiver<CatCommand> cat_command_rx) {
  spawn_detached(run_cat_manager, std::move(port), baud, poll_ms, init_delay_ms, std::move(macros),
                 std::move(radio_state_tx), std::move(cat_command_rx));
}

}  // namespace rigpanel::cat::manager
