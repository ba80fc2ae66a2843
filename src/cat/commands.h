#pragma once
// The requests the panel sends to the CAT thread, their CAT texts and the radio's mode codes.

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rigpanel::cat {

// Hold-off class shared by commands and answers. Meter belongs to answers only.
enum class AnswerGroup : std::uint8_t { Status, Vfo, Level, Dsp, Meter };

// What every payload carries: its name, for printing, and the hold-off group of its answers (Meter
// belongs to answers only). A payload without them does not compile into CatCommand.
template <class T>
concept CommandPayload = std::same_as<decltype(T::NAME), const std::string_view> &&
                         std::same_as<decltype(T::GROUP), const AnswerGroup> && T::GROUP != AnswerGroup::Meter;

// One payload struct per request. Level-type payloads are called `value`.
namespace command {
struct SetPower {
  static constexpr std::string_view NAME = "SetPower";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  bool on = false;
  bool operator==(const SetPower&) const = default;
};
struct SetLock {
  static constexpr std::string_view NAME = "SetLock";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  bool on = false;
  bool operator==(const SetLock&) const = default;
};
struct SetVfoAFreq {
  static constexpr std::string_view NAME = "SetVfoAFreq";
  static constexpr AnswerGroup GROUP = AnswerGroup::Vfo;
  std::uint32_t hz = 0;
  bool operator==(const SetVfoAFreq&) const = default;
};
struct SetVfoBFreq {
  static constexpr std::string_view NAME = "SetVfoBFreq";
  static constexpr AnswerGroup GROUP = AnswerGroup::Vfo;
  std::uint32_t hz = 0;
  bool operator==(const SetVfoBFreq&) const = default;
};
// Mode name as the panel knows it; a name without a mode code sends nothing.
struct SetMainMode {
  static constexpr std::string_view NAME = "SetMainMode";
  static constexpr AnswerGroup GROUP = AnswerGroup::Vfo;
  std::string mode;
  bool operator==(const SetMainMode&) const = default;
};
// false: the RF/SQL knob is RF gain, true: squelch.
struct SelectRfSqlControl {
  static constexpr std::string_view NAME = "SelectRfSqlControl";
  static constexpr AnswerGroup GROUP = AnswerGroup::Level;
  bool sql = false;
  bool operator==(const SelectRfSqlControl&) const = default;
};
struct SetAfGain {
  static constexpr std::string_view NAME = "SetAfGain";
  static constexpr AnswerGroup GROUP = AnswerGroup::Level;
  std::uint8_t value = 0;
  bool operator==(const SetAfGain&) const = default;
};
struct SetRfGain {
  static constexpr std::string_view NAME = "SetRfGain";
  static constexpr AnswerGroup GROUP = AnswerGroup::Level;
  std::uint8_t value = 0;
  bool operator==(const SetRfGain&) const = default;
};
struct SetSquelch {
  static constexpr std::string_view NAME = "SetSquelch";
  static constexpr AnswerGroup GROUP = AnswerGroup::Level;
  std::uint8_t value = 0;
  bool operator==(const SetSquelch&) const = default;
};
struct SetMicGain {
  static constexpr std::string_view NAME = "SetMicGain";
  static constexpr AnswerGroup GROUP = AnswerGroup::Level;
  std::uint8_t value = 0;
  bool operator==(const SetMicGain&) const = default;
};
// Transmit power in watts.
struct SetTxPower {
  static constexpr std::string_view NAME = "SetTxPower";
  static constexpr AnswerGroup GROUP = AnswerGroup::Level;
  std::uint8_t value = 0;
  bool operator==(const SetTxPower&) const = default;
};
struct SelectVfoA {
  static constexpr std::string_view NAME = "SelectVfoA";
  static constexpr AnswerGroup GROUP = AnswerGroup::Vfo;
  bool operator==(const SelectVfoA&) const = default;
};
struct SelectVfoB {
  static constexpr std::string_view NAME = "SelectVfoB";
  static constexpr AnswerGroup GROUP = AnswerGroup::Vfo;
  bool operator==(const SelectVfoB&) const = default;
};
struct SwapVfos {
  static constexpr std::string_view NAME = "SwapVfos";
  static constexpr AnswerGroup GROUP = AnswerGroup::Vfo;
  bool operator==(const SwapVfos&) const = default;
};
struct CopyVfoAToB {
  static constexpr std::string_view NAME = "CopyVfoAToB";
  static constexpr AnswerGroup GROUP = AnswerGroup::Vfo;
  bool operator==(const CopyVfoAToB&) const = default;
};
struct SetSplit {
  static constexpr std::string_view NAME = "SetSplit";
  static constexpr AnswerGroup GROUP = AnswerGroup::Vfo;
  bool on = false;
  bool operator==(const SetSplit&) const = default;
};
// 0 switches noise reduction off.
struct SetNoiseReduction {
  static constexpr std::string_view NAME = "SetNoiseReduction";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  std::uint8_t level = 0;
  bool operator==(const SetNoiseReduction&) const = default;
};
struct SetNarrow {
  static constexpr std::string_view NAME = "SetNarrow";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  bool on = false;
  bool operator==(const SetNarrow&) const = default;
};
struct SetNoiseBlanker {
  static constexpr std::string_view NAME = "SetNoiseBlanker";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  bool on = false;
  bool operator==(const SetNoiseBlanker&) const = default;
};
struct SetNotch {
  static constexpr std::string_view NAME = "SetNotch";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  bool on = false;
  bool operator==(const SetNotch&) const = default;
};
// Bandwidth id of the current mode.
struct SetWidth {
  static constexpr std::string_view NAME = "SetWidth";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  std::uint8_t id = 0;
  bool operator==(const SetWidth&) const = default;
};
// Panel index: 0 OFF, 1 AUTO, 2 FAST, 3 MID, 4 SLOW.
struct SetAgc {
  static constexpr std::string_view NAME = "SetAgc";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  std::uint8_t index = 0;
  bool operator==(const SetAgc&) const = default;
};
// 0 OFF, 1 6dB, 2 12dB, 3 18dB.
struct SetAttenuator {
  static constexpr std::string_view NAME = "SetAttenuator";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  std::uint8_t step = 0;
  bool operator==(const SetAttenuator&) const = default;
};
// 0 IPO, 1 AMP1, 2 AMP2.
struct SetPreamp {
  static constexpr std::string_view NAME = "SetPreamp";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  std::uint8_t step = 0;
  bool operator==(const SetPreamp&) const = default;
};
struct SetScopeSpeed {
  static constexpr std::string_view NAME = "SetScopeSpeed";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  std::uint8_t index = 0;
  bool operator==(const SetScopeSpeed&) const = default;
};
struct SetScopeSpan {
  static constexpr std::string_view NAME = "SetScopeSpan";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  std::uint8_t index = 0;
  bool operator==(const SetScopeSpan&) const = default;
};
struct SetScopeLevel {
  static constexpr std::string_view NAME = "SetScopeLevel";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  float db = 0.0f;
  bool operator==(const SetScopeLevel&) const = default;
};
struct SetScopeMode {
  static constexpr std::string_view NAME = "SetScopeMode";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  std::uint8_t mode = 0;
  bool operator==(const SetScopeMode&) const = default;
};
struct SetAfScope {
  static constexpr std::string_view NAME = "SetAfScope";
  static constexpr AnswerGroup GROUP = AnswerGroup::Dsp;
  std::uint8_t att_db = 0;
  std::uint8_t level_db = 0;
  std::uint32_t time_ms = 0;
  bool operator==(const SetAfScope&) const = default;
};
struct SetClock {
  static constexpr std::string_view NAME = "SetClock";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  bool operator==(const SetClock&) const = default;
};
struct SetTransmit {
  static constexpr std::string_view NAME = "SetTransmit";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  bool on = false;
  bool operator==(const SetTransmit&) const = default;
};
struct SetTuner {
  static constexpr std::string_view NAME = "SetTuner";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  bool on = false;
  bool operator==(const SetTuner&) const = default;
};
struct StartTune {
  static constexpr std::string_view NAME = "StartTune";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  bool operator==(const StartTune&) const = default;
};
// The scan runs inside the CAT thread; these four never reach the radio as text.
struct ScanUp {
  static constexpr std::string_view NAME = "ScanUp";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  std::uint32_t step_hz = 0;
  bool operator==(const ScanUp&) const = default;
};
struct ScanDown {
  static constexpr std::string_view NAME = "ScanDown";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  std::uint32_t step_hz = 0;
  bool operator==(const ScanDown&) const = default;
};
struct ScanStop {
  static constexpr std::string_view NAME = "ScanStop";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  bool operator==(const ScanStop&) const = default;
};
// 0-8 = S1..S9.
struct SetScanLevel {
  static constexpr std::string_view NAME = "SetScanLevel";
  static constexpr AnswerGroup GROUP = AnswerGroup::Status;
  std::uint8_t level = 0;
  bool operator==(const SetScanLevel&) const = default;
};
}  // namespace command

using CatCommandVariant = std::variant<
    command::SetPower, command::SetLock, command::SetVfoAFreq, command::SetVfoBFreq, command::SetMainMode,
    command::SelectRfSqlControl, command::SetAfGain, command::SetRfGain, command::SetSquelch,
    command::SetMicGain, command::SetTxPower, command::SelectVfoA, command::SelectVfoB, command::SwapVfos,
    command::CopyVfoAToB, command::SetSplit, command::SetNoiseReduction, command::SetNarrow,
    command::SetNoiseBlanker, command::SetNotch, command::SetWidth, command::SetAgc, command::SetAttenuator,
    command::SetPreamp, command::SetScopeSpeed, command::SetScopeSpan, command::SetScopeLevel,
    command::SetScopeMode, command::SetAfScope, command::SetClock, command::SetTransmit, command::SetTuner,
    command::StartTune, command::ScanUp, command::ScanDown, command::ScanStop, command::SetScanLevel>;

// A std::variant (std::visit, std::get_if, std::holds_alternative and == work on it directly) whose
// alternatives can also be named as CatCommand::SetPower and so on.
struct CatCommand : CatCommandVariant {
  using CatCommandVariant::CatCommandVariant;
  using CatCommandVariant::operator=;

  using SetPower = command::SetPower;
  using SetLock = command::SetLock;
  using SetVfoAFreq = command::SetVfoAFreq;
  using SetVfoBFreq = command::SetVfoBFreq;
  using SetMainMode = command::SetMainMode;
  using SelectRfSqlControl = command::SelectRfSqlControl;
  using SetAfGain = command::SetAfGain;
  using SetRfGain = command::SetRfGain;
  using SetSquelch = command::SetSquelch;
  using SetMicGain = command::SetMicGain;
  using SetTxPower = command::SetTxPower;
  using SelectVfoA = command::SelectVfoA;
  using SelectVfoB = command::SelectVfoB;
  using SwapVfos = command::SwapVfos;
  using CopyVfoAToB = command::CopyVfoAToB;
  using SetSplit = command::SetSplit;
  using SetNoiseReduction = command::SetNoiseReduction;
  using SetNarrow = command::SetNarrow;
  using SetNoiseBlanker = command::SetNoiseBlanker;
  using SetNotch = command::SetNotch;
  using SetWidth = command::SetWidth;
  using SetAgc = command::SetAgc;
  using SetAttenuator = command::SetAttenuator;
  using SetPreamp = command::SetPreamp;
  using SetScopeSpeed = command::SetScopeSpeed;
  using SetScopeSpan = command::SetScopeSpan;
  using SetScopeLevel = command::SetScopeLevel;
  using SetScopeMode = command::SetScopeMode;
  using SetAfScope = command::SetAfScope;
  using SetClock = command::SetClock;
  using SetTransmit = command::SetTransmit;
  using SetTuner = command::SetTuner;
  using StartTune = command::StartTune;
  using ScanUp = command::ScanUp;
  using ScanDown = command::ScanDown;
  using ScanStop = command::ScanStop;
  using SetScanLevel = command::SetScanLevel;

  const CatCommandVariant& as_variant() const { return *this; }
  CatCommandVariant& as_variant() { return *this; }

  // The hold-off group the command's answers belong to.
  AnswerGroup answer_group() const;
};

// The CAT text of a command: plain ASCII, no CR or LF. Empty for the four scan commands and for a mode
// name that has no mode code.
std::optional<std::string> format_cat_command(const CatCommand& command);

// "SetVfoAFreq{7000000}": the alternative's name and its fields, for test failures and debugging.
std::ostream& operator<<(std::ostream& out, const CatCommand& command);

// The hold-off group of a command (same as command.answer_group()).
AnswerGroup answer_group(const CatCommand& command);

// Exact, case-sensitive lookup of the radio's one-character mode code ("USB" -> '2').
std::optional<char> mode_to_cat_code(std::string_view mode_name);

// The mode name of a code; "UNK" for any character outside 1-9 and A-F.
std::string_view cat_code_to_mode(char code);

}  // namespace rigpanel::cat
