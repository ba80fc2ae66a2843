// The termios serial port on a pseudo-terminal with the fake radio at the master.
#include "cat/serial_port.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>

#include "support/cat/fake_radio.h"
#include "support/cat/pty_radio.h"

namespace rigpanel::cat {
namespace {

using std::chrono::milliseconds;
using test::FakeRadio;
using test::PtyRadio;

// TIMEOUT is the wait of a single read, short so that the final read in the write test times out
// quickly. PATIENCE bounds whole waits, so a stuck test fails instead of hanging.
constexpr milliseconds TIMEOUT{20};
constexpr milliseconds PATIENCE{10000};

// Reads until `wanted` bytes arrived, a read fails or the patience runs out.
std::string read_some(SerialPort& port, std::size_t wanted) {
  std::string got;
  std::array<std::uint8_t, 256> buffer{};
  const auto give_up = std::chrono::steady_clock::now() + PATIENCE;
  // A read that times out does not end the loop; only an Error does. A slow pseudo-terminal
  // therefore just costs more rounds until the deadline.
  while (got.size() < wanted && std::chrono::steady_clock::now() < give_up) {
    const ReadResult r = port.read(buffer);
    if (r.status == ReadStatus::Error) break;
    // Every byte of the read is kept, so the result can be longer than wanted if more arrived in
    // one read.
    got.append(reinterpret_cast<const char*>(buffer.data()), r.count);
  }
  return got;
}

TEST(TermiosSerialPort, OpensRaw8N1AtAnyBaudRate) {
  FakeRadio radio;
  PtyRadio pty(radio);
  // 12345 is not one of the classic rates, so its read-back shows the port sets any rate through
  // termios2. Each pass closes its port when opened goes out of scope, which the next open needs
  // because the port is exclusive.
  for (std::uint32_t baud : {12345u, 38400u, 115200u}) {
    auto opened = TermiosSerialPort::open(pty.slave_path(), baud, TIMEOUT);
    ASSERT_TRUE(opened.port) << opened.error;
    termios2 tio{};
    // The settings are read back through the test's own descriptor on the same slave, because a
    // tty has one set of termios settings for all its openers.
    ASSERT_EQ(::ioctl(pty.slave_fd(), TCGETS2, &tio), 0);
    EXPECT_EQ(tio.c_ospeed, baud);
    EXPECT_EQ(tio.c_ispeed, baud);
    // Raw 8N1 means eight data bits, no parity, one stop bit and no hardware flow control, with
    // the receiver on and modem lines ignored. It also means no software flow control or CR/NL
    // translation, no output processing, and no canonical mode, echo or signals.
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_cflag & (CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  }
}

TEST(TermiosSerialPort, WritesReachTheRadioAndItsAnswersAreRead) {
  FakeRadio radio;
  PtyRadio pty(radio);
  auto opened = TermiosSerialPort::open(pty.slave_path(), 38400, TIMEOUT);
  ASSERT_TRUE(opened.port) << opened.error;
  ASSERT_TRUE(opened.port->write_all("FA;"));
  // The test waits until the radio has the command, so the bytes read next are its answer to it.
  ASSERT_TRUE(radio.wait_for_command("FA;", PATIENCE));
  EXPECT_EQ(read_some(*opened.port, 12), "FA014074000;");

  // Nothing more to read: the read gives up after its timeout.
  std::array<std::uint8_t, 256> buffer{};
  // Silence after the answer is a TimedOut status, not an Error.
  EXPECT_EQ(opened.port->read(buffer).status, ReadStatus::TimedOut);
}

TEST(TermiosSerialPort, OpenFailuresAreDescribed) {
  FakeRadio radio;
  PtyRadio pty(radio);
  struct Case {
    std::string path;
    std::string error;
  };
  // The three cases fail at different steps. A missing path fails at open with the system's text.
  // A path with a NUL is refused before any system call, since the C string would end at the real
  // slave path. /dev/null opens but fails the terminal ioctl.
  for (const Case& c : {Case{"/dev/rigpanel-no-such-port", "/dev/rigpanel-no-such-port: No such file or directory"},
                        Case{pty.slave_path() + std::string(1, '\0') + "x",
                             "Invalid serial port path (it holds a NUL byte)"},
                        Case{"/dev/null", "/dev/null: not a serial port (Inappropriate ioctl for device)"}}) {
    const auto opened = TermiosSerialPort::open(c.path, 38400, TIMEOUT);
    EXPECT_FALSE(opened.port);
    EXPECT_EQ(opened.error, c.error);
  }
  // The path cut at the NUL names a real device: it must not have been touched.
  EXPECT_TRUE(pty.lock_is_free());
  EXPECT_TRUE(radio.chunks().empty());
}

TEST(TermiosSerialPort, ALockHeldByAnotherProcessRefusesTheOpenWithoutTouchingTheirDevice) {
  FakeRadio radio;
  PtyRadio pty(radio);
  ASSERT_TRUE(test::give_to_nobody(pty.slave_fd()));
  test::ForeignLock holder(pty.slave_path());
  ASSERT_TRUE(holder.holding());
  const auto opened = TermiosSerialPort::open(pty.slave_path(), 38400, TIMEOUT);
  EXPECT_FALSE(opened.port);
  EXPECT_EQ(opened.error, "Unable to acquire exclusive lock on serial port");
  // We did not set the exclusive flag on a device we do not own.
  const int code = test::open_as_nobody(pty.slave_path());
  // A negative code means the child could not be started, which skips the test rather than failing
  // it.
  if (code < 0) GTEST_SKIP() << "cannot run a child as uid 65534";
  EXPECT_EQ(code, 0);
}

TEST(TermiosSerialPort, IsExclusiveUntilClosed) {
  FakeRadio radio;
  PtyRadio pty(radio);
  ASSERT_TRUE(test::give_to_nobody(pty.slave_fd()));
  auto opened = TermiosSerialPort::open(pty.slave_path(), 38400, TIMEOUT);
  ASSERT_TRUE(opened.port) << opened.error;
  // While the port is open its lock is held.
  EXPECT_FALSE(pty.lock_is_free());
  // Root is never refused by TIOCEXCL, so the second opener runs as nobody.
  const int busy = test::open_as_nobody(pty.slave_path());
  if (busy < 0) GTEST_SKIP() << "cannot run a child as uid 65534";
  // A second open of a tty in exclusive mode gets EBUSY for any opener but root.
  EXPECT_EQ(busy, EBUSY);
  // Destroying the port closes it, which must release both the lock and the exclusive mode, as the
  // next two lines check.
  opened.port.reset();
  EXPECT_TRUE(pty.lock_is_free());
  EXPECT_EQ(test::open_as_nobody(pty.slave_path()), 0);
}

TEST(TermiosSerialPort, AHangUpIsAReadErrorAndWritesFail) {
  FakeRadio radio;
  PtyRadio pty(radio);
  auto opened = TermiosSerialPort::open(pty.slave_path(), 38400, TIMEOUT);
  ASSERT_TRUE(opened.port) << opened.error;
  // After a hang-up the read must report an Error, not a timeout, so a vanished device is told
  // apart from a silent one.
  pty.hangup();
  std::array<std::uint8_t, 256> buffer{};
  const ReadResult r = opened.port->read(buffer);
  EXPECT_EQ(r.status, ReadStatus::Error);
  EXPECT_EQ(r.error, "Device disconnected");
  EXPECT_FALSE(opened.port->write_all("FA;"));
}

}  // namespace
}  // namespace rigpanel::cat
