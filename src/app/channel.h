#pragma once
// A bounded multi-producer, single-consumer channel joining the program's threads.
//
// make_channel<T>(capacity) returns the two ends. Senders may be copied (several producers); the
// receiver is move-only. When every sender is gone, or the receiver is gone, the channel is
// disconnected: sends fail at once and a blocked send is released.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace rigpanel {

enum class SendError { Full, Disconnected };

namespace detail {
template <typename T>
struct ChannelCore {
  explicit ChannelCore(std::size_t cap) : capacity(cap) {}
  std::mutex mutex;
  std::condition_variable room;
  std::deque<T> items;
  const std::size_t capacity;
  std::size_t senders = 0;
  bool receiver_alive = true;
};
}  // namespace detail

template <typename T>
class Sender {
 public:
  Sender() = default;
  explicit Sender(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) { attach(); }
  Sender(const Sender& other) : core_(other.core_) { attach(); }
  Sender(Sender&& other) noexcept : core_(std::move(other.core_)) {}
  Sender& operator=(Sender other) noexcept {
    std::swap(core_, other.core_);
    return *this;
  }
  ~Sender() { detach(); }

  // Never waits; the item is handed back in the error case only by being dropped.
  std::optional<SendError> try_send(T item) {
    if (!core_) return SendError::Disconnected;
    std::lock_guard lock(core_->mutex);
    if (!core_->receiver_alive) return SendError::Disconnected;
    if (core_->items.size() >= core_->capacity) return SendError::Full;
    core_->items.push_back(std::move(item));
    return std::nullopt;
  }

  // Waits for room; returns false at once (or as soon as it happens) when the receiver is gone.
  bool send(T item) {
    if (!core_) return false;
    std::unique_lock lock(core_->mutex);
    core_->room.wait(lock, [&] { return !core_->receiver_alive || core_->items.size() < core_->capacity; });
    if (!core_->receiver_alive) return false;
    core_->items.push_back(std::move(item));
    return true;
  }

  bool is_disconnected() const {
    if (!core_) return true;
    std::lock_guard lock(core_->mutex);
    return !core_->receiver_alive;
  }

 private:
  void attach() {
    if (!core_) return;
    std::lock_guard lock(core_->mutex);
    ++core_->senders;
  }
  void detach() {
    if (!core_) return;
    std::lock_guard lock(core_->mutex);
    --core_->senders;
  }
  std::shared_ptr<detail::ChannelCore<T>> core_;
};

enum class RecvError { Empty, Disconnected };

template <typename T>
class Receiver {
 public:
  Receiver() = default;
  explicit Receiver(std::shared_ptr<detail::ChannelCore<T>> core) : core_(std::move(core)) {}
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  Receiver(Receiver&& other) noexcept : core_(std::move(other.core_)) {}
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      disconnect();
      core_ = std::move(other.core_);
    }
    return *this;
  }
  ~Receiver() { disconnect(); }

  // The oldest waiting item, or nothing when none waits.
  std::optional<T> try_recv() {
    if (!core_) return std::nullopt;
    std::lock_guard lock(core_->mutex);
    if (core_->items.empty()) return std::nullopt;
    T item = std::move(core_->items.front());
    core_->items.pop_front();
    core_->room.notify_one();
    return item;
  }

  // True when no item waits and every sender is gone.
  bool is_disconnected() const {
    if (!core_) return true;
    std::lock_guard lock(core_->mutex);
    return core_->items.empty() && core_->senders == 0;
  }

  // Drops the receiving end: waiting items are discarded and blocked senders are released.
  void disconnect() {
    if (!core_) return;
    {
      std::lock_guard lock(core_->mutex);
      core_->receiver_alive = false;
      core_->items.clear();
    }
    core_->room.notify_all();
    core_.reset();
  }

 private:
  std::shared_ptr<detail::ChannelCore<T>> core_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel(std::size_t capacity) {
  auto core = std::make_shared<detail::ChannelCore<T>>(capacity);
  return {Sender<T>(core), Receiver<T>(core)};
}

}  // namespace rigpanel
