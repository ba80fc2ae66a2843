/*
 * Tests the CAT command layer: each CatCommand variant's text from format_cat_command, its
 * AnswerGroup, the form gtest prints for a command, and the mode-name table read both ways. Two
 * tests count their cases by variant index against variant_size_v, so a new variant with no case
 * fails them. The expected texts pin the details the formatter must keep: zero-padded fields,
 * clamped values, mapped codes, and scope levels with a sign and one decimal place.
 */
#include "cat/commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace rigpanel::cat {
namespace {

struct TextCase {
  // text is nullopt when the command has no text, and group is the hold-off group that
  // answer_group must report.
  CatCommand command;
  std::optional<std::string> text;
  AnswerGroup group;
};

// Every variant, with the payloads where number printing can go wrong.
std::vector<TextCase> text_cases() {
  using C = CatCommand;
  using G = AnswerGroup;
  // Worked examples: frequencies pad to nine digits, but a ten-digit value such as 4294967295
  // prints in full. A lower-case, unknown, unlisted or injected mode name gives nullopt. Squelch
  // above 100 prints as 100. Noise reduction 0 is one command, but any level above it adds RL with
  // the level padded to three digits. AGC 0 to 4 map to GT00, GT04, GT01, GT02 and GT03, and
  // anything else to GT00. Scope mode prints in hex, so 10 is A and 255 is FF. The scan commands
  // have no text.
  return {
      {C::SetPower{true}, "PS1;", G::Status},
      {C::SetPower{false}, "PS0;", G::Status},
      {C::SetLock{true}, "LK1;", G::Status},
      {C::SetVfoAFreq{7000000}, "FA007000000;", G::Vfo},
      {C::SetVfoAFreq{0}, "FA000000000;", G::Vfo},
      {C::SetVfoAFreq{4294967295u}, "FA4294967295;", G::Vfo},
      {C::SetVfoBFreq{1000000000}, "FB1000000000;", G::Vfo},
      {C::SetMainMode{"USB"}, "MD02;", G::Vfo},
      {C::SetMainMode{"D-FM-N"}, "MD0F;", G::Vfo},
      {C::SetMainMode{"DATA-FM"}, "MD0A;", G::Vfo},
      {C::SetMainMode{"usb"}, std::nullopt, G::Vfo},
      {C::SetMainMode{"UNK"}, std::nullopt, G::Vfo},
      {C::SetMainMode{"DATA-FM-N"}, std::nullopt, G::Vfo},
      {C::SetMainMode{""}, std::nullopt, G::Vfo},
      {C::SetMainMode{"USB;TX1;"}, std::nullopt, G::Vfo},
      {C::SelectRfSqlControl{false}, "EX0301020;", G::Level},
      {C::SelectRfSqlControl{true}, "EX0301021;", G::Level},
      {C::SetAfGain{7}, "AG0007;", G::Level},
      {C::SetAfGain{255}, "AG0255;", G::Level},
      {C::SetRfGain{0}, "RG0000;", G::Level},
      {C::SetSquelch{100}, "SQ0100;", G::Level},
      {C::SetSquelch{101}, "SQ0100;", G::Level},
      {C::SetSquelch{255}, "SQ0100;", G::Level},
      {C::SetSquelch{5}, "SQ0005;", G::Level},
      {C::SetMicGain{50}, "MG050;", G::Level},
      {C::SetTxPower{5}, "PC005;", G::Level},
      {C::SetTxPower{100}, "PC100;", G::Level},
      {C::SelectVfoA{}, "VS0;", G::Vfo},
      {C::SelectVfoB{}, "VS1;", G::Vfo},
      {C::SwapVfos{}, "SV;", G::Vfo},
      {C::CopyVfoAToB{}, "AB;", G::Vfo},
      {C::SetSplit{true}, "FT1;", G::Vfo},
      {C::SetNoiseReduction{0}, "NR00;", G::Dsp},
      {C::SetNoiseReduction{5}, "NR01;RL005;", G::Dsp},
      {C::SetNoiseReduction{100}, "NR01;RL0100;", G::Dsp},
      {C::SetNarrow{true}, "NA01;", G::Dsp},
      {C::SetNoiseBlanker{false}, "NB00;", G::Dsp},
      {C::SetNotch{true}, "BC01;", G::Dsp},
      {C::SetWidth{7}, "SH0007;", G::Dsp},
      {C::SetWidth{123}, "SH00123;", G::Dsp},
      {C::SetAgc{0}, "GT00;", G::Dsp},
      {C::SetAgc{1}, "GT04;", G::Dsp},
      {C::SetAgc{2}, "GT01;", G::Dsp},
      {C::SetAgc{3}, "GT02;", G::Dsp},
      {C::SetAgc{4}, "GT03;", G::Dsp},
      {C::SetAgc{5}, "GT00;", G::Dsp},
      {C::SetAgc{255}, "GT00;", G::Dsp},
      {C::SetAttenuator{2}, "RA02;", G::Dsp},
      {C::SetPreamp{1}, "PA01;", G::Dsp},
      {C::SetScopeSpeed{3}, "SS0030000;", G::Dsp},
      {C::SetScopeSpeed{10}, "SS00100000;", G::Dsp},
      {C::SetScopeSpan{9}, "SS0590000;", G::Dsp},
      {C::SetScopeLevel{0.0f}, "SS04+00.0;", G::Dsp},
      {C::SetScopeLevel{-0.0f}, "SS04+00.0;", G::Dsp},
      {C::SetScopeLevel{-5.0f}, "SS04-05.0;", G::Dsp},
      {C::SetScopeLevel{-5.5f}, "SS04-05.5;", G::Dsp},
      {C::SetScopeLevel{12.0f}, "SS04+12.0;", G::Dsp},
      {C::SetScopeLevel{12.5f}, "SS04+12.5;", G::Dsp},
      {C::SetScopeLevel{30.0f}, "SS04+30.0;", G::Dsp},
      {C::SetScopeMode{4}, "SS0640000;", G::Dsp},
      {C::SetScopeMode{10}, "SS06A0000;", G::Dsp},
      {C::SetScopeMode{255}, "SS06FF0000;", G::Dsp},
      {C::SetAfScope{10, 20, 30}, "SS0712320;", G::Dsp},
      {C::SetAfScope{0, 0, 300}, "SS0700500;", G::Dsp},
      {C::SetAfScope{20, 10, 1}, "SS0721010;", G::Dsp},
      {C::SetAfScope{5, 0, 100}, "SS0720400;", G::Dsp},
      {C::SetAfScope{0, 10, 3}, "SS0701110;", G::Dsp},
      {C::SetClock{2024, 1, 5, 9, 8, 7}, "DT020240105;DT1090807;", G::Status},
      {C::SetTransmit{true}, "TX1;", G::Status},
      {C::SetTuner{false}, "AC000;", G::Status},
      {C::SetTuner{true}, "AC001;", G::Status},
      {C::StartTune{}, "AC003;", G::Status},
      {C::ScanUp{100}, std::nullopt, G::Status},
      {C::ScanDown{100}, std::nullopt, G::Status},
      {C::ScanStop{}, std::nullopt, G::Status},
      {C::SetScanLevel{8}, std::nullopt, G::Status},
  };
}

TEST(CatCommandText, EveryVariantPrintsItsExactText) {
  // seen is indexed by variant index, so every alternative in CatCommandVariant needs at least one
  // case.
  std::vector<bool> seen(std::variant_size_v<CatCommandVariant>, false);
  for (const TextCase& c : text_cases()) {
    seen[c.command.index()] = true;
    EXPECT_EQ(format_cat_command(c.command), c.text) << "variant " << c.command.index();
    // The free answer_group and the member function must agree for every case.
    EXPECT_EQ(answer_group(c.command), c.group) << "variant " << c.command.index();
    EXPECT_EQ(c.command.answer_group(), c.group);
  }
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "no case for variant " << i;
}

// Each command's name (it shows in logs and test failures) and hold-off group, one row per variant.
TEST(CatCommandTable, EveryVariantHasItsNameAndGroup) {
  using C = CatCommand;
  using G = AnswerGroup;
  // The table has exactly one row per variant, enforced below. Each command must print as its name
  // followed by a brace, with its group beside it.
  const std::tuple<CatCommand, std::string, AnswerGroup> table[] = {
      {C::SetPower{}, "SetPower", G::Status},
      {C::SetLock{}, "SetLock", G::Status},
      {C::SetVfoAFreq{}, "SetVfoAFreq", G::Vfo},
      {C::SetVfoBFreq{}, "SetVfoBFreq", G::Vfo},
      {C::SetMainMode{}, "SetMainMode", G::Vfo},
      {C::SelectRfSqlControl{}, "SelectRfSqlControl", G::Level},
      {C::SetAfGain{}, "SetAfGain", G::Level},
      {C::SetRfGain{}, "SetRfGain", G::Level},
      {C::SetSquelch{}, "SetSquelch", G::Level},
      {C::SetMicGain{}, "SetMicGain", G::Level},
      {C::SetTxPower{}, "SetTxPower", G::Level},
      {C::SelectVfoA{}, "SelectVfoA", G::Vfo},
      {C::SelectVfoB{}, "SelectVfoB", G::Vfo},
      {C::SwapVfos{}, "SwapVfos", G::Vfo},
      {C::CopyVfoAToB{}, "CopyVfoAToB", G::Vfo},
      {C::SetSplit{}, "SetSplit", G::Vfo},
      {C::SetNoiseReduction{}, "SetNoiseReduction", G::Dsp},
      {C::SetNarrow{}, "SetNarrow", G::Dsp},
      {C::SetNoiseBlanker{}, "SetNoiseBlanker", G::Dsp},
      {C::SetNotch{}, "SetNotch", G::Dsp},
      {C::SetWidth{}, "SetWidth", G::Dsp},
      {C::SetAgc{}, "SetAgc", G::Dsp},
      {C::SetAttenuator{}, "SetAttenuator", G::Dsp},
      {C::SetPreamp{}, "SetPreamp", G::Dsp},
      {C::SetScopeSpeed{}, "SetScopeSpeed", G::Dsp},
      {C::SetScopeSpan{}, "SetScopeSpan", G::Dsp},
      {C::SetScopeLevel{}, "SetScopeLevel", G::Dsp},
      {C::SetScopeMode{}, "SetScopeMode", G::Dsp},
      {C::SetAfScope{}, "SetAfScope", G::Dsp},
      {C::SetClock{}, "SetClock", G::Status},
      {C::SetTransmit{}, "SetTransmit", G::Status},
      {C::SetTuner{}, "SetTuner", G::Status},
      {C::StartTune{}, "StartTune", G::Status},
      {C::ScanUp{}, "ScanUp", G::Status},
      {C::ScanDown{}, "ScanDown", G::Status},
      {C::ScanStop{}, "ScanStop", G::Status},
      {C::SetScanLevel{}, "SetScanLevel", G::Status},
  };
  // rows counts table rows per variant index; any count other than 1 marks a missing or duplicated
  // row.
  std::vector<int> rows(std::variant_size_v<CatCommandVariant>, 0);
  for (const auto& [command, name, group] : table) {
    ++rows[command.index()];
    EXPECT_TRUE(::testing::PrintToString(command).starts_with(name + "{")) << ::testing::PrintToString(command);
    EXPECT_EQ(command.answer_group(), group) << name;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], 1) << "rows for variant " << i;
}

TEST(CatCommandText, TextsArePlainAsciiWithoutLineEnds) {
  for (const TextCase& c : text_cases()) {
    if (!c.text) continue;
    for (const char ch : *c.text) {
      // Only printable ASCII from 0x21 to 0x7E is allowed, so texts hold no blanks or line ends.
      // Texts that join two commands, such as the clock's two DT parts, pass as well.
      EXPECT_TRUE(ch >= 0x21 && ch <= 0x7E) << *c.text;
    }
    // Every text ends in the ';' terminator.
    EXPECT_EQ(c.text->back(), ';');
  }
}

TEST(CatCommandText, ScopeLevelStaysOneDecimalForAnyFiniteValue) {
  // fmt's "{:04.1}" would print one significant digit ("1e+01"): the text must keep one decimal place.
  EXPECT_EQ(format_cat_command(CatCommand::SetScopeLevel{-12.5f}), "SS04-12.5;");
  // 100.0 keeps its decimal and grows past four characters, while 0.04 rounds to +00.0.
  EXPECT_EQ(format_cat_command(CatCommand::SetScopeLevel{100.0f}), "SS04+100.0;");
  EXPECT_EQ(format_cat_command(CatCommand::SetScopeLevel{0.04f}), "SS04+00.0;");
}

// A failing assertion names the command and its fields, not a byte dump of the variant.
TEST(CatCommandPrint, NamesTheCommandAndItsFields) {
  // Strings print quoted, fields are separated by a comma and a space, and a command with no
  // fields prints as {}.
  const std::pair<CatCommand, std::string> cases[] = {
      {CatCommand::SetVfoAFreq{7000000}, "SetVfoAFreq{7000000}"},
      {CatCommand::SetSquelch{255}, "SetSquelch{255}"},
      {CatCommand::SetMainMode{"DATA-FM-N"}, "SetMainMode{\"DATA-FM-N\"}"},
      {CatCommand::SetTuner{true}, "SetTuner{true}"},
      {CatCommand::SetScopeLevel{-12.5f}, "SetScopeLevel{-12.5}"},
      {CatCommand::SetAfScope{10, 20, 300}, "SetAfScope{10, 20, 300}"},
      {CatCommand::SetClock{2026, 12, 16, 9, 5, 0}, "SetClock{2026, 12, 16, 9, 5, 0}"},
      {CatCommand::StartTune{}, "StartTune{}"},
      {CatCommand::SetScanLevel{8}, "SetScanLevel{8}"},
  };
  for (const auto& [command, text] : cases) EXPECT_EQ(::testing::PrintToString(command), text);
}

TEST(ModeCodes, TableReadsBothWays) {
  // Fifteen modes take codes 1 to 9, then upper-case A to F.
  const std::vector<std::pair<std::string, char>> table = {
      {"LSB", '1'},    {"USB", '2'},    {"CW-U", '3'},   {"FM", '4'},     {"AM", '5'},
      {"RTTY-L", '6'}, {"CW-L", '7'},   {"DATA-L", '8'}, {"RTTY-U", '9'}, {"DATA-FM", 'A'},
      {"FM-N", 'B'},   {"DATA-U", 'C'}, {"AM-N", 'D'},   {"PSK", 'E'},    {"D-FM-N", 'F'},
  };
  for (const auto& [name, code] : table) {
    // Each name must give its code, and the code must give the same name back.
    EXPECT_EQ(mode_to_cat_code(name), code) << name;
    EXPECT_EQ(cat_code_to_mode(code), name) << code;
  }
}

TEST(ModeCodes, UnknownNamesAndCodes) {
  // Names must match exactly, so letter case, a trailing blank and the unlisted DATA-FM-N all
  // fail.
  for (const char* name : {"usb", "UNK", "DATA-FM-N", "", "USB ", "Usb"}) {
    EXPECT_EQ(mode_to_cat_code(name), std::nullopt) << name;
  }
  // Any code outside 1 to 9 and upper-case A to F reads as "UNK", including 0, lower-case hex, NUL
  // and a non-ASCII byte.
  for (const char code : {'G', '0', 'a', 'f', '\0', ';', static_cast<char>(0xC3)}) {
    EXPECT_EQ(cat_code_to_mode(code), "UNK") << int(code);
  }
}

}  // namespace
}  // namespace rigpanel::cat
