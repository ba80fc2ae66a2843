// The bridge's library layer on this machine: a missing library and a library without the bridge's
// calls both fail the open with a text that says so, and the reader on the real layer keeps retrying.
#include "scope/spi_bridge.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "scope/waterfall_reader.h"
#include "support/app/manual_clock.h"
#include "support/cat/log_capture.h"

namespace rigpanel::scope {
namespace {

using std::chrono::milliseconds;

bool bridge_library_installed() {
  void* library = dlopen(Ft4222Bridge::LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
  if (library != nullptr) dlclose(library);
  return library != nullptr;
}

// Every call of a bridge whose library is not there fails without touching the handle.
void expect_every_call_unavailable(Ft4222Bridge& bridge) {
  auto* handle = reinterpret_cast<BridgeHandle>(std::uintptr_t{1});
  EXPECT_EQ(bridge.spi_master_init(handle, SpiMasterSetup{}), BRIDGE_LIBRARY_UNAVAILABLE);
  EXPECT_EQ(bridge.set_clock(handle, SYSTEM_CLOCK_60_MHZ), BRIDGE_LIBRARY_UNAVAILABLE);
  std::array<std::uint8_t, 16> buffer{};
  std::uint16_t count = 99;
  EXPECT_EQ(bridge.single_read(handle, buffer, count, true), BRIDGE_LIBRARY_UNAVAILABLE);
  EXPECT_EQ(count, 0);
  bridge.uninitialize(handle);
  bridge.close(handle);
}

// A library that does not load, and one that loads but is some other library: every open fails the
// same way, and says why.
TEST(Ft4222BridgeTest, AMissingOrForeignLibraryFailsEveryOpen) {
  using ::testing::AllOf;
  using ::testing::HasSubstr;
  using ::testing::StartsWith;
  struct Case {
    const char* library;
    ::testing::Matcher<const std::string&> error;
  };
  const Case cases[] = {
      {"librigpanel-no-such-bridge.so",
       AllOf(StartsWith("cannot load the bridge library: "), HasSubstr("librigpanel-no-such-bridge.so"))},
      {"libm.so.6", "libm.so.6 has no FT_OpenEx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    Ft4222Bridge bridge(c.library);
    for (int attempt = 0; attempt < 2; ++attempt) {
      const BridgeOpenResult opened = bridge.open("FT4222 A", OPEN_BY_DESCRIPTION);
      EXPECT_EQ(opened.status, BRIDGE_LIBRARY_UNAVAILABLE);
      EXPECT_EQ(opened.handle, nullptr);
      EXPECT_THAT(opened.error, c.error);
    }
    expect_every_call_unavailable(bridge);
  }
}

TEST(Ft4222BridgeTest, WithoutTheVendorLibraryTheReaderRetriesEveryTwoSeconds) {
  if (bridge_library_installed()) GTEST_SKIP() << "the bridge's library is installed here";
  Ft4222Bridge bridge;
  EXPECT_NE(bridge.open("FT4222 A", OPEN_BY_DESCRIPTION).error.find(Ft4222Bridge::LIBRARY_NAME), std::string::npos);

  cat::test::take_log();
  rigpanel::test::ManualClock clock;
  auto [tx, rx] = make_channel<RadioFrame>(100);
  WaterfallReader reader("FT4222 A", std::move(tx), bridge, clock);
  for (int i = 0; i < 3; ++i) reader.step();

  const cat::test::LogRecord record{"ERROR", "SPI hardware failure: Failed to open Yaesu FT-710. Retrying in 2s..."};
  EXPECT_EQ(cat::test::take_log(), std::vector<cat::test::LogRecord>(3, record));
  EXPECT_EQ(clock.sleeps, std::vector<milliseconds>(3, milliseconds(2000)));
  EXPECT_FALSE(reader.streaming());
  EXPECT_FALSE(rx.try_recv());
}

#ifdef RIGPANEL_FAKE_FT4222_LIBRARY
// The whole path through dlopen and the declared signatures, against a stand-in library built from
// tests/support/scope/fake_ft4222.c (RIGPANEL_FAKE_FT4222_LIBRARY is its absolute path).
class FakeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control_ = dlopen(RIGPANEL_FAKE_FT4222_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(control_, nullptr) << dlerror();
    calls_ = reinterpret_cast<const char* (*)()>(dlsym(control_, "fake_ft4222_calls"));
    reset_ = reinterpret_cast<void (*)(std::uint16_t)>(dlsym(control_, "fake_ft4222_reset"));
    ASSERT_TRUE(calls_ && reset_);
    reset_(0xFFFF);
    cat::test::take_log();
  }
  void TearDown() override {
    if (control_ != nullptr) dlclose(control_);
  }

  void* control_ = nullptr;
  const char* (*calls_)() = nullptr;
  void (*reset_)(std::uint16_t) = nullptr;
};

TEST_F(FakeLibraryTest, TheReaderDrivesTheLibraryThroughItsDeclaredCalls) {
  Ft4222Bridge bridge(RIGPANEL_FAKE_FT4222_LIBRARY);
  rigpanel::test::ManualClock clock;
  auto [tx, rx] = make_channel<RadioFrame>(100);
  {
    WaterfallReader reader("FT4222 A", std::move(tx), bridge, clock);
    reader.step();
    EXPECT_STREQ(calls_(),
                 "FT_OpenEx FT4222 A 2;FT4222_SPIMaster_Init 1 1 4 1 1 1;FT4222_SetClock 1 0;"
                 "FT4222_SPIMaster_SingleRead 1 4096 1;");
    const auto frame = rx.try_recv();
    ASSERT_TRUE(frame);
    for (std::size_t i = 0; i < RADIO_FRAME_BYTES; ++i) {
      ASSERT_EQ(frame->bytes[i], static_cast<std::uint8_t>(i ^ (i >> 8))) << i;
    }

    // A read one byte short: the set-up is released before the handle.
    reset_(4095);
    reader.step();
    EXPECT_STREQ(calls_(), "FT4222_SPIMaster_SingleRead 1 4096 1;FT4222_UnInitialize 1;FT_Close 1;");
    EXPECT_EQ(cat::test::take_log(), (std::vector<cat::test::LogRecord>{
                                    {"ERROR", "SPI hardware failure: SPI Error. Retrying in 2s..."}}));
    EXPECT_EQ(clock.sleeps, (std::vector<milliseconds>{milliseconds(16), milliseconds(2000)}));
  }
}
#endif

}  // namespace
}  // namespace rigpanel::scope
