#pragma once
// The CAT serial line: the seam the CAT thread reads and writes through, and the termios port behind
// it. Tests put a fake radio behind the same interface.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/file_io.h"

namespace rigpanel::cat {

enum class ReadStatus {
  Data,      // `count` bytes were read (a count of 0 is possible and means nothing arrived)
  TimedOut,  // nothing arrived within the timeout
  Error,     // the device failed or hung up; `error` says why
};

struct ReadResult {
  ReadStatus status = ReadStatus::TimedOut;
  std::size_t count = 0;
  std::string error;
};

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Returns as soon as at least one byte is there (up to buffer.size()), or after the timeout.
  virtual ReadResult read(std::span<std::uint8_t> buffer) = 0;
  // Writes the whole text, retrying partial writes; false on a timeout or a device error.
  virtual bool write_all(std::string_view text) = 0;
};

struct OpenResult {
  std::unique_ptr<SerialPort> port;  // empty on failure
  std::string error;                 // why the open failed
};

// A tty opened for exclusive use (flock, then TIOCEXCL), raw 8N1 at any integer baud rate, no flow
// control, modem lines ignored; reads and writes wait at most `timeout`. Closing releases it.
class TermiosSerialPort final : public SerialPort {
 public:
  static OpenResult open(const std::string& path, std::uint32_t baud, std::chrono::milliseconds timeout);

  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;
  ~TermiosSerialPort() override;

  ReadResult read(std::span<std::uint8_t> buffer) override;
  bool write_all(std::string_view text) override;

 private:
  TermiosSerialPort(FileDescriptor fd, std::chrono::milliseconds timeout) : fd_(std::move(fd)), timeout_(timeout) {}

  FileDescriptor fd_;
  std::chrono::milliseconds timeout_;
};

}  // namespace rigpanel::cat
