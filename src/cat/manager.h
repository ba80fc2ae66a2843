#pragma once
// The CAT thread: the only code that touches the radio's serial port. Pass after pass it carries out
// the panel's commands, reads and parses the radio's answers into its mirror of the radio, notices a
// silent radio, sends the init macros after power-on, steps the frequency scan, sends one poll, and
// publishes copies of the mirror.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <spdlog/logger.h>
#include <string>
#include <string_view>

#include "app/channel.h"
#include "app/clock.h"
#include "cat/commands.h"
#include "cat/poll_ledger.h"
#include "cat/radio_state.h"
#include "cat/rx_buffer.h"
#include "cat/serial_port.h"

namespace rigpanel::cat::manager {

inline constexpr std::uint64_t READ_TIMEOUT_MS = 20;
inline constexpr std::uint64_t COMMAND_PAUSE_MS = 40;
inline constexpr long long HOLD_OFF_MS = 1500;
inline constexpr long long LINK_TIMEOUT_MS = 2500;
inline constexpr std::uint64_t POWER_ON_WAIT_S = 6;
inline constexpr std::uint64_t SCAN_STEP_INTERVAL_MS = 75;
inline constexpr std::uint64_t POLL_INTERVAL_MS = 50;
// The s_meter_raw at or above which the scan stops, for scan_level 0 (S1) to 8 (S9).
inline constexpr std::array<std::uint8_t, 9> SCAN_S_THRESHOLDS{14, 28, 42, 57, 71, 85, 99, 114, 128};
inline constexpr std::size_t READ_BUFFER_BYTES = 256;

using InitMacros = std::array<std::string, 5>;

struct ManagerConfig {
  std::uint64_t poll_ms = 0;        // sleep at the end of every pass
  std::uint64_t init_delay_ms = 0;  // pause after each init macro
  InitMacros macros;
};

// One CAT link over an open port. Construction takes the start time and publishes the default state.
class CatManager {
 public:
  CatManager(ManagerConfig config, std::unique_ptr<SerialPort> port, Clock& clock,
             Sender<RadioState> radio_state_tx, Receiver<CatCommand> cat_command_rx);

  // Runs one pass. False once a read has failed: the error is logged, the mirror with link_error is
  // published, the port is closed and the command channel's receiving end is gone.
  bool pass();

  const RadioState& mirror() const { return mirror_; }

 private:
  void take_commands();
  void take_answers(std::span<const std::uint8_t> bytes);
  std::optional<AnswerGroup> apply_answer(std::string_view answer, Clock::time_point now);
  void check_link();
  void handle_power_on();
  void step_scan();
  void poll();
  void publish();
  void fail_read(const std::string& error);
  bool held_off(AnswerGroup group, Clock::time_point now) const;

  ManagerConfig config_;
  std::unique_ptr<SerialPort> port_;
  Clock& clock_;
  Sender<RadioState> radio_state_tx_;
  Receiver<CatCommand> cat_command_rx_;
  std::shared_ptr<spdlog::logger> log_;

  RadioState mirror_;
  std::array<Clock::time_point, 4> group_instants_;  // Status, Vfo, Level, Dsp; Meter has no hold-off
  Clock::time_point last_answer_;
  Clock::time_point last_poll_;
  Clock::time_point last_scan_step_;
  std::size_t poll_index_ = 0;
  PollLedger polls_{std::chrono::milliseconds(LINK_TIMEOUT_MS)};
  bool prev_power_on_ = false;
  bool state_changed_ = false;
  RxBuffer rx_buffer_;
  std::array<std::uint8_t, READ_BUFFER_BYTES> read_buffer_{};
};

// Opens the port; null after an open failure, which has been logged and answered with one final
// published state (the default with link_error set).
using PortOpener = std::function<OpenResult()>;
std::unique_ptr<SerialPort> open_or_report(const PortOpener& open_port, Sender<RadioState>& radio_state_tx);

// The thread body: returns only after an open failure or a read error.
void run_cat_manager(std::string port, std::uint32_t baud, std::uint64_t poll_ms, std::uint64_t init_delay_ms,
                     InitMacros macros, Sender<RadioState> radio_state_tx, Receiver<CatCommand> cat_command_rx);

// Starts run_cat_manager on a detached thread and returns at once.
void start_cat_thread(std::string port, std::uint32_t baud, std::uint64_t poll_ms, std::uint64_t init_delay_ms,
                      InitMacros macros, Sender<RadioState> radio_state_tx, Receiver<CatCommand> cat_command_rx);

}  // namespace rigpanel::cat::manager
