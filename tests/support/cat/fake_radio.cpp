/*
 * Simulates the radio at the far end of the CAT link. Received bytes are split at ';' into
 * commands, and each one is recorded before it is handled. Reads are answered from the model, and
 * sets change it. Answers go into a time-ordered queue that take_due releases once their time has
 * come. One mutex guards all state, so the port's thread and the test can call in together, and
 * receive wakes anyone waiting for a command. Behaviour settings shape the answers: a delay,
 * muting, batching, splitting into pieces, a boot delay before power-on, and a "?" for sets it
 * does not know.
 */
#include "support/cat/fake_radio.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace rigpanel::cat::test {
namespace {

// The digits after `prefix`, when `body` is exactly the prefix and a number.
std::optional<int> number_after(std::string_view body, std::string_view prefix) {
  // An empty number is rejected, so "FA" alone is not a set.
  if (!body.starts_with(prefix) || body.size() == prefix.size()) return std::nullopt;
  const std::string_view digits = body.substr(prefix.size());
  long long value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole rest must be digits in 0..4294967295. For example, "FA007000000" with prefix "FA"
  // gives 7000000.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || value > 4294967295LL) {
    return std::nullopt;
  }
  // Values above INT_MAX come out as negative ints; the FA and FB callers cast back to uint32 to
  // recover them.
  return static_cast<int>(static_cast<std::uint32_t>(value));
}

std::optional<bool> flag_after(std::string_view body, std::string_view prefix) {
  // Only one digit, 0 or 1, may follow: "PS1" gives true, while "PS2" and "PS10" give nothing.
  if (body.size() != prefix.size() + 1 || !body.starts_with(prefix)) return std::nullopt;
  if (body.back() != '0' && body.back() != '1') return std::nullopt;
  return body.back() == '1';
}

}  // namespace

void FakeRadio::inject(TimePoint at, std::string bytes) {
  std::lock_guard lock(mutex_);
  queue(at, std::move(bytes));
}

RadioModel FakeRadio::model() const {
  std::lock_guard lock(mutex_);
  return model_;
}

void FakeRadio::receive(TimePoint at, std::string_view bytes) {
  std::lock_guard lock(mutex_);
  // A boot whose delay has passed is finished first, so a command arriving at that moment finds
  // the radio on.
  settle_power(at);
  chunks_.push_back({at, std::string(bytes)});
  // partial_ keeps the bytes after the last ';', so "FA0" followed by "07000000;" is handled once,
  // as a whole command.
  partial_.append(bytes);
  std::size_t separator;
  while ((separator = partial_.find(';')) != std::string::npos) {
    std::string command = partial_.substr(0, separator + 1);
    partial_.erase(0, separator + 1);
    // Every command is recorded, including those an off radio ignores.
    commands_.push_back({at, command});
    handle(at, command);
  }
  received_cv_.notify_all();
}

std::string FakeRadio::take_due(TimePoint now, std::size_t max) {
  std::lock_guard lock(mutex_);
  settle_power(now);
  std::string out;
  // `max` caps the bytes returned. With max 4 and "FA007000000;" at the front, "FA00" goes out and
  // "7000000;" stays at the front with the same time.
  while (!outgoing_.empty() && outgoing_.front().at <= now && out.size() < max) {
    Received& next = outgoing_.front();
    const std::size_t n = std::min(max - out.size(), next.text.size());
    out.append(next.text, 0, n);
    next.text.erase(0, n);
    if (next.text.empty()) outgoing_.pop_front();
  }
  return out;
}

std::optional<FakeRadio::TimePoint> FakeRadio::next_due() const {
  std::lock_guard lock(mutex_);
  // The front is the earliest answer, because queue keeps the list in time order.
  if (outgoing_.empty()) return std::nullopt;
  return outgoing_.front().at;
}

std::size_t FakeRadio::queued_bytes() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& chunk : outgoing_) n += chunk.text.size();
  return n;
}

std::vector<FakeRadio::Received> FakeRadio::commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}
std::vector<FakeRadio::Received> FakeRadio::chunks() const {
  std::lock_guard lock(mutex_);
  return chunks_;
}
std::vector<std::string> FakeRadio::command_texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& c : commands_) texts.push_back(c.text);
  return texts;
}

bool FakeRadio::wait_for_command(std::string_view text, std::chrono::milliseconds timeout,
                                 std::size_t count) const {
  std::unique_lock lock(mutex_);
  // The predicate is checked again on each notify from receive. The result is false if fewer than
  // `count` matching commands have arrived by the timeout.
  return received_cv_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(commands_.begin(), commands_.end(),
                                                  [&](const Received& c) { return c.text == text; })) >= count;
  });
}

void FakeRadio::settle_power(TimePoint now) {
  if (powering_on_at_ && *powering_on_at_ <= now) {
    model_.power_on = true;
    powering_on_at_.reset();
  }
}

void FakeRadio::handle(TimePoint at, const std::string& command) {
  // The trailing ';' is dropped; receive only passes complete commands.
  const std::string_view body(command.data(), command.size() - 1);
  if (auto answer = answer_read(body)) {
    const bool ps_read = body == "PS";
    // A read is answered only when the radio is on and not muted, and answer_ps can silence the PS
    // read alone. A read never goes on to the set handling below.
    if (model_.power_on && !behaviour_.muted && (behaviour_.answer_ps || !ps_read)) {
      emit(at + behaviour_.answer_delay, std::move(*answer));
    }
    return;
  }
  // A radio that is off only listens for the power switch.
  if (!model_.power_on && body != "PS1") return;
  // apply_set also runs for PS1 and PS0 while the radio is off. An unknown set is answered with
  // "?" only when that behaviour is enabled.
  if (!apply_set(body) && behaviour_.answer_unknown && !behaviour_.muted) emit(at + behaviour_.answer_delay, "?");
  // A boot starts only once: another PS1 during the boot delay does not push powering_on_at_
  // later.
  if (body == "PS1" && !model_.power_on && !powering_on_at_) {
    if (behaviour_.boot_delay == Duration::zero()) {
      model_.power_on = true;
    } else {
      powering_on_at_ = at + behaviour_.boot_delay;
    }
  }
}

std::optional<std::string> FakeRadio::answer_read(std::string_view body) const {
  const RadioModel& m = model_;
  const auto bit = [](bool b) { return b ? 1 : 0; };
  if (body == "PS") return fmt::format("PS{}", bit(m.power_on));
  if (body == "LK") return fmt::format("LK{}", bit(m.locked));
  if (body == "EX040101") return "EX040101" + m.callsign;
  // The frequency is zero-padded to nine digits: 7000000 Hz gives "FA007000000".
  if (body == "FA") return fmt::format("FA{:09}", m.vfo_a_hz);
  if (body == "FB") return fmt::format("FB{:09}", m.vfo_b_hz);
  // MD0 reports the mode of the selected VFO and MD1 that of the other, so selecting VFO B
  // exchanges the two answers.
  if (body == "MD0") return fmt::format("MD0{}", m.vfo_b_selected ? m.mode_b : m.mode_a);
  if (body == "MD1") return fmt::format("MD1{}", m.vfo_b_selected ? m.mode_a : m.mode_b);
  if (body == "VS") return fmt::format("VS{}", m.vfo_b_selected);
  if (body == "FT") return fmt::format("FT{}", bit(m.split));
  if (body == "SS00") return fmt::format("SS00{}00000", m.scope_speed);
  if (body == "SS04") {
    // The level is signed and zero-padded to four characters with a trailing 0: -12.5 gives
    // "SS04-12.50" and 3 gives "SS04+03.00".
    return fmt::format("SS04{}{:04.1f}0", m.scope_level_db < 0 ? '-' : '+', std::fabs(m.scope_level_db));
  }
  if (body == "SS05") return fmt::format("SS05{}00000", m.scope_span);
  if (body == "SM0") return fmt::format("SM0{:03}", m.s_meter);
  if (body == "TX") return fmt::format("TX{}", bit(m.transmitting));
  if (body == "AC") return fmt::format("AC00{}", m.tuner);
  if (body == "AG0") return fmt::format("AG0{:03}", m.af_gain);
  if (body == "RG0") return fmt::format("RG0{:03}", m.rf_gain);
  if (body == "SQ0") return fmt::format("SQ0{:03}", m.squelch);
  if (body == "MG") return fmt::format("MG{:03}", m.mic_gain);
  if (body == "PC") return fmt::format("PC{:03}", m.tx_power);
  if (body == "RL0") return fmt::format("RL0{:02}", m.nr_level);
  if (body == "NR0") return fmt::format("NR0{}", bit(m.nr_on));
  if (body == "NA0") return fmt::format("NA0{}", bit(m.narrow));
  if (body == "NB0") return fmt::format("NB0{}", bit(m.noise_blanker));
  if (body == "BC0") return fmt::format("BC0{}", bit(m.notch));
  if (body == "SH0") return fmt::format("SH00{:02}", m.width_id);
  if (body == "GT0") return fmt::format("GT0{}", m.agc_code);
  if (body == "RA0") return fmt::format("RA0{}", m.attenuator);
  if (body == "PA0") return fmt::format("PA0{}", m.preamp);
  if (body == "ID") return "ID0800";
  // RM3 to RM8 index tx_meters 0 to 5; RM5, for example, reads tx_meters[2].
  if (body.size() == 3 && body.starts_with("RM") && body[2] >= '3' && body[2] <= '8') {
    return fmt::format("RM{}{:03}000", body[2], m.tx_meters[static_cast<std::size_t>(body[2] - '3')]);
  }
  return std::nullopt;
}

bool FakeRadio::apply_set(std::string_view body) {
  RadioModel& m = model_;
  // PS0 switches the radio off at once.
  if (auto on = flag_after(body, "PS")) {
    if (!*on) m.power_on = false;
    return true;  // power on is handled by the caller (boot delay)
  }
  if (auto on = flag_after(body, "LK")) return m.locked = *on, true;
  // At least nine digits must follow; a shorter FA body falls through and counts as unknown.
  if (body.size() >= 11 && body.starts_with("FA")) {
    if (auto hz = number_after(body, "FA")) return m.vfo_a_hz = static_cast<std::uint32_t>(*hz), true;
  }
  if (body.size() >= 11 && body.starts_with("FB")) {
    if (auto hz = number_after(body, "FB")) return m.vfo_b_hz = static_cast<std::uint32_t>(*hz), true;
  }
  if (body.size() == 4 && body.starts_with("MD0")) {
    (m.vfo_b_selected ? m.mode_b : m.mode_a) = body[3];
    return true;
  }
  if (auto sql = flag_after(body, "EX030102")) return m.rf_sql = *sql, true;
  // The size checks require exactly three digits, as in "AG0123", or two, as in "MG050".
  if (body.size() == 6) {
    if (auto v = number_after(body, "AG0")) return m.af_gain = *v, true;
    if (auto v = number_after(body, "RG0")) return m.rf_gain = *v, true;
    if (auto v = number_after(body, "SQ0")) return m.squelch = *v, true;
  }
  if (body.size() == 5) {
    if (auto v = number_after(body, "MG")) return m.mic_gain = *v, true;
    if (auto v = number_after(body, "PC")) return m.tx_power = *v, true;
  }
  if (auto b = flag_after(body, "VS")) return m.vfo_b_selected = *b ? 1 : 0, true;
  // SV exchanges the two VFOs' frequencies and modes; AB copies VFO A's into B.
  if (body == "SV") {
    std::swap(m.vfo_a_hz, m.vfo_b_hz);
    std::swap(m.mode_a, m.mode_b);
    return true;
  }
  if (body == "AB") {
    m.vfo_b_hz = m.vfo_a_hz;
    m.mode_b = m.mode_a;
    return true;
  }
  if (auto on = flag_after(body, "FT")) return m.split = *on, true;
  if (auto on = flag_after(body, "NR0")) return m.nr_on = *on, true;
  if (body.size() >= 5) {
    if (auto v = number_after(body, "RL0")) return m.nr_level = *v, true;
  }
  if (auto on = flag_after(body, "NA0")) return m.narrow = *on, true;
  if (auto on = flag_after(body, "NB0")) return m.noise_blanker = *on, true;
  if (auto on = flag_after(body, "BC0")) return m.notch = *on, true;
  // Unlike the other numeric sets, SH00 has no size check.
  if (auto v = number_after(body, "SH00")) return m.width_id = *v, true;
  if (body.size() == 4) {
    if (auto v = number_after(body, "GT0")) return m.agc_code = *v, true;
    if (auto v = number_after(body, "RA0")) return m.attenuator = *v, true;
    if (auto v = number_after(body, "PA0")) return m.preamp = *v, true;
  }
  // The value sits between "SS0x" and a trailing "0000": "SS0030000" sets speed 3. A value that
  // does not parse keeps the old one. Other fourth characters fall through to the checks below.
  if (body.size() >= 9 && body.starts_with("SS0") && body.ends_with("0000")) {
    const std::string_view value = body.substr(4, body.size() - 8);
    if (body[3] == '0') return m.scope_speed = number_after(value, "").value_or(m.scope_speed), true;
    if (body[3] == '5') return m.scope_span = number_after(value, "").value_or(m.scope_span), true;
    if (body[3] == '6') return true;  // display mode: not reported back
  }
  // A level set has the form sign plus four characters, as in "SS04-12.5".
  if (body.size() == 9 && body.starts_with("SS04")) {
    float level = 0;
    const std::string_view digits = body.substr(5);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (ec == std::errc() && end == digits.data() + digits.size() && (body[4] == '+' || body[4] == '-')) {
      m.scope_level_db = body[4] == '-' ? -level : level;
      return true;
    }
  }
  if (body.size() == 9 && body.starts_with("SS07")) return true;
  // Date and time are stored as text without being checked.
  if (body.size() == 11 && body.starts_with("DT0")) return m.date = std::string(body.substr(3)), true;
  if (body.size() == 9 && body.starts_with("DT1")) return m.time = std::string(body.substr(3)), true;
  if (auto on = flag_after(body, "TX")) return m.transmitting = *on, true;
  // "AC003" is tested before the flag form, so tuner 3 is set from it, while "AC000" and "AC001"
  // set 0 and 1.
  if (body == "AC003") return m.tuner = 3, true;
  if (auto on = flag_after(body, "AC00")) return m.tuner = *on ? 1 : 0, true;
  return false;
}

void FakeRadio::emit(TimePoint at, std::string answer) {
  answer.push_back(';');
  // With batch_answers at 3, the first two answers are held back and all three are queued as one
  // string at the third one's time. Held answers wait for the next answer to complete a batch.
  if (behaviour_.batch_answers > 0) {
    batch_ += answer;
    if (++batch_count_ < behaviour_.batch_answers) return;
    answer = std::exchange(batch_, {});
    batch_count_ = 0;
  }
  if (behaviour_.piece_bytes == 0) {
    queue(at, std::move(answer));
    return;
  }
  // With piece_bytes 4, the 12 bytes of "FA007000000;" go out as three pieces, at `at`, at + gap
  // and at + 2 gaps.
  for (std::size_t offset = 0; offset < answer.size(); offset += behaviour_.piece_bytes) {
    queue(at, answer.substr(offset, behaviour_.piece_bytes));
    at += behaviour_.piece_gap;
  }
}

void FakeRadio::queue(TimePoint at, std::string bytes) {
  // Keep the queue in time order; equal times leave in the order they were queued.
  auto where = std::upper_bound(outgoing_.begin(), outgoing_.end(), at,
                                [](TimePoint t, const Received& r) { return t < r.at; });
  outgoing_.insert(where, Received{at, std::move(bytes)});
}

}  // namespace rigpanel::cat::test
