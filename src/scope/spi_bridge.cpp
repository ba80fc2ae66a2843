#include "scope/spi_bridge.h"

#include <dlfcn.h>

#include <limits>

namespace rigpanel::scope {
namespace {

// The library's calls as we declare them for x86-64 Linux: the D2XX calls (open, close) return a 32-bit
// status and take a 32-bit flags word; the FT4222 calls take their codes as C enums (int) and return an
// enum status; the library's BOOL is an int. All calls resolve from the one library, whose D2XX is the
// one that hands out the handles its FT4222 calls accept.
using OpenExCall = std::uint32_t (*)(void* argument, std::uint32_t flags, void** handle);
using CloseCall = std::uint32_t (*)(void* handle);
using SpiMasterInitCall = int (*)(void* handle, int io_lines, int clock_divider, int clock_polarity, int clock_phase,
                                  std::uint8_t chip_select_map);
using SetClockCall = int (*)(void* handle, int clock_code);
using SingleReadCall = int (*)(void* handle, std::uint8_t* buffer, std::uint16_t size, std::uint16_t* size_read,
                               int end_transaction);
using UnInitializeCall = int (*)(void* handle);

template <typename Call>
bool resolve(void* library, const char* name, Call& call, std::string& error) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  if (call == nullptr && error.empty()) error = name;
  return call != nullptr;
}

BridgeStatus status_of(int vendor_status) { return static_cast<BridgeStatus>(vendor_status); }

}  // namespace

struct Ft4222Bridge::Api {
  OpenExCall open_ex = nullptr;
  CloseCall close = nullptr;
  SpiMasterInitCall spi_master_init = nullptr;
  SetClockCall set_clock = nullptr;
  SingleReadCall single_read = nullptr;
  UnInitializeCall uninitialize = nullptr;
};

Ft4222Bridge::Ft4222Bridge(std::string library_name) : library_name_(std::move(library_name)) {}

// The loaded library is deliberately kept: its own threads may outlive this object.
Ft4222Bridge::~Ft4222Bridge() = default;

const Ft4222Bridge::Api* Ft4222Bridge::load() {
  if (api_) return api_.get();
  if (library_ == nullptr) {
    library_ = dlopen(library_name_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
      const char* reason = dlerror();
      load_error_ = std::string("cannot load the bridge library: ") + (reason ? reason : library_name_.c_str());
      return nullptr;
    }
  }
  auto api = std::make_unique<Api>();
  std::string missing;
  bool complete = resolve(library_, "FT_OpenEx", api->open_ex, missing);
  complete &= resolve(library_, "FT_Close", api->close, missing);
  complete &= resolve(library_, "FT4222_SPIMaster_Init", api->spi_master_init, missing);
  complete &= resolve(library_, "FT4222_SetClock", api->set_clock, missing);
  complete &= resolve(library_, "FT4222_SPIMaster_SingleRead", api->single_read, missing);
  complete &= resolve(library_, "FT4222_UnInitialize", api->uninitialize, missing);
  if (!complete) {
    // A loaded library does not grow symbols later: keep the verdict instead of asking again.
    load_error_ = library_name_ + " has no " + missing;
    return nullptr;
  }
  api_ = std::move(api);
  load_error_.clear();
  return api_.get();
}

BridgeOpenResult Ft4222Bridge::open(const char* description, std::uint32_t mode) {
  const Api* api = load();
  if (api == nullptr) return {BRIDGE_LIBRARY_UNAVAILABLE, nullptr, load_error_};
  void* handle = nullptr;
  // The library takes the description through an untyped pointer and does not write through it.
  const BridgeStatus status = api->open_ex(const_cast<char*>(description), mode, &handle);
  if (status != BRIDGE_OK) return {status, nullptr, {}};
  return {BRIDGE_OK, handle, {}};
}

BridgeStatus Ft4222Bridge::spi_master_init(BridgeHandle handle, const SpiMasterSetup& setup) {
  if (!api_) return BRIDGE_LIBRARY_UNAVAILABLE;
  return status_of(api_->spi_master_init(handle, setup.io_lines, setup.clock_divider, setup.clock_polarity,
                                         setup.clock_phase, setup.chip_select_map));
}

BridgeStatus Ft4222Bridge::set_clock(BridgeHandle handle, int clock_code) {
  if (!api_) return BRIDGE_LIBRARY_UNAVAILABLE;
  return status_of(api_->set_clock(handle, clock_code));
}

BridgeStatus Ft4222Bridge::single_read(BridgeHandle handle, std::span<std::uint8_t> buffer,
                                       std::uint16_t& count_read, bool end_transaction) {
  count_read = 0;
  if (!api_) return BRIDGE_LIBRARY_UNAVAILABLE;
  if (buffer.size() > std::numeric_limits<std::uint16_t>::max()) return BRIDGE_BAD_ARGUMENT;
  return status_of(api_->single_read(handle, buffer.data(), static_cast<std::uint16_t>(buffer.size()), &count_read,
                                     end_transaction ? 1 : 0));
}

void Ft4222Bridge::uninitialize(BridgeHandle handle) {
  if (api_) api_->uninitialize(handle);
}

void Ft4222Bridge::close(BridgeHandle handle) {
  if (api_) api_->close(handle);
}

}  // namespace rigpanel::scope
