#pragma once
// A fake transceiver for the CAT link: it answers the poll commands and the macros' reads in the
// radio's answer formats, applies set commands, powers on and off, goes silent, splits and batches
// its answers, sends garbage, and records every byte it receives with the time it arrived.
//
// The radio has no transport of its own: FakePort (in process, manual clock) and PtyRadio (a
// pseudo-terminal behind the real serial port, real clock) feed it what the host writes and take
// what is due for the host. It is safe to use from a transport thread and the test thread at once.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigpanel::cat::test {

// What the radio's answers report. Modes are the radio's one-character codes.
struct RadioModel {
  bool power_on = true;
  bool locked = false;
  std::string callsign = "DL1ABC";
  std::uint32_t vfo_a_hz = 14074000;
  std::uint32_t vfo_b_hz = 7074000;
  char mode_a = '2';
  char mode_b = '1';
  int vfo_b_selected = 0;
  bool split = false;
  int scope_speed = 1;
  float scope_level_db = 0.0f;
  int scope_span = 6;
  int s_meter = 0;
  bool transmitting = false;
  int tuner = 0;  // the AC answer's last digit
  int af_gain = 30;
  int rf_gain = 255;
  int squelch = 0;
  int mic_gain = 50;
  int tx_power = 100;
  int nr_level = 0;
  bool nr_on = false;
  bool narrow = false;
  bool noise_blanker = false;
  bool notch = false;
  int width_id = 10;
  int agc_code = 4;
  int attenuator = 0;
  int preamp = 1;
  std::array<int, 6> tx_meters{};  // RM3..RM8
  bool rf_sql = false;
  std::string date;  // DT0 payload
  std::string time;  // DT1 payload
};

class FakeRadio {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  using Duration = Clock::duration;

  struct Received {
    TimePoint at;
    std::string text;  // one command with its ";", or one raw chunk
  };

  // How the radio answers; change it through configure().
  struct Behaviour {
    Duration answer_delay{};
    // Each answer leaves in pieces of `piece_bytes` (0: whole), `piece_gap` apart.
    std::size_t piece_bytes = 0;
    Duration piece_gap{};
    // Answers are held back until this many are ready, then leave as one burst (0: no batching).
    std::size_t batch_answers = 0;
    // A muted radio applies commands but answers nothing.
    bool muted = false;
    // A radio that never answers "PS;" keeps tests that are not about power free of the 6 s wait.
    bool answer_ps = true;
    // Answer unknown commands with "?;".
    bool answer_unknown = false;
    // Time between a "PS1;" that turns the radio on and its first answer.
    Duration boot_delay{};
  };

  template <typename F>
  void configure(F&& change) {
    std::lock_guard lock(mutex_);
    change(behaviour_);
  }
  void set_muted(bool muted) {
    configure([&](Behaviour& b) { b.muted = muted; });
  }
  void set_answer_ps(bool answer) {
    configure([&](Behaviour& b) { b.answer_ps = answer; });
  }
  // Raw bytes (garbage, an answer cut anywhere, text without ";") due at `at`.
  void inject(TimePoint at, std::string bytes);

  template <typename F>
  void update(F&& change) {
    std::lock_guard lock(mutex_);
    change(model_);
  }
  RadioModel model() const;

  // ---- transport side ----
  void receive(TimePoint at, std::string_view bytes);
  // Up to `max` bytes due at or before `now`; the rest stays queued, as in a tty buffer.
  std::string take_due(TimePoint now, std::size_t max);
  std::optional<TimePoint> next_due() const;
  std::size_t queued_bytes() const;

  // ---- records ----
  std::vector<Received> commands() const;  // every complete command, in order
  std::vector<Received> chunks() const;    // every write as it arrived
  std::vector<std::string> command_texts() const;
  // Waits (real time) until `text` has been received `count` times in all.
  bool wait_for_command(std::string_view text, std::chrono::milliseconds timeout, std::size_t count = 1) const;

 private:
  void handle(TimePoint at, const std::string& command);
  std::optional<std::string> answer_read(std::string_view body) const;
  bool apply_set(std::string_view body);
  void emit(TimePoint at, std::string answer);
  void queue(TimePoint at, std::string bytes);
  void settle_power(TimePoint now);

  mutable std::mutex mutex_;
  mutable std::condition_variable received_cv_;
  RadioModel model_;
  Behaviour behaviour_;
  std::string batch_;
  std::size_t batch_count_ = 0;
  std::optional<TimePoint> powering_on_at_;

  std::string partial_;  // received text after the last ";"
  std::deque<Received> outgoing_;
  std::vector<Received> commands_;
  std::vector<Received> chunks_;
};

}  // namespace rigpanel::cat::test
