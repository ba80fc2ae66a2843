/*
 * Tests the bounded channel: it holds items up to capacity, then refuses with SendError::Full. It
 * disconnects once every Sender or the Receiver is gone, and a blocking send waits for room. Each
 * test builds both ends with make_channel.
 */
#include "app/channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace rigpanel {
namespace {

TEST(Channel, HoldsUpToCapacityThenRefuses) {
  auto [tx, rx] = make_channel<int>(2);
  // try_send returns no error on success, so a send that worked tests false.
  EXPECT_FALSE(tx.try_send(1));
  EXPECT_FALSE(tx.try_send(2));
  EXPECT_EQ(tx.try_send(3), SendError::Full);
  EXPECT_EQ(rx.try_recv(), 1);
  EXPECT_FALSE(tx.try_send(4));
  EXPECT_EQ(rx.try_recv(), 2);
  EXPECT_EQ(rx.try_recv(), 4);
  EXPECT_EQ(rx.try_recv(), std::nullopt);
}

TEST(Channel, DisconnectsWhenTheLastSenderGoes) {
  auto [tx, rx] = make_channel<int>(4);
  {
    auto copy = tx;
    EXPECT_FALSE(copy.try_send(7));
    // Both the copy and the moved-into Sender die at the end of this scope, and tx is left
    // moved-from.
    Sender<int> gone = std::move(tx);
  }
  // Disconnection is reported only once the queue has also been emptied.
  EXPECT_FALSE(rx.is_disconnected()) << "an item still waits";
  EXPECT_EQ(rx.try_recv(), 7);
  EXPECT_TRUE(rx.is_disconnected());
}

TEST(Channel, SendsFailOnceTheReceiverIsGone) {
  auto [tx, rx] = make_channel<int>(1);
  rx.disconnect();
  EXPECT_EQ(tx.try_send(1), SendError::Disconnected);
  EXPECT_FALSE(tx.send(1));
  EXPECT_TRUE(tx.is_disconnected());
}

TEST(Channel, BlockingSendWaitsForRoomAndIsReleasedByTheReceiversDrop) {
  auto ends = make_channel<int>(1);
  Sender<int>& tx = ends.first;  // named, not bound: clang 14 cannot capture a structured binding
  Receiver<int>& rx = ends.second;
  ASSERT_FALSE(tx.try_send(1));
  std::thread waiter([&tx] { EXPECT_TRUE(tx.send(2)); });
  // The sleep lets the waiter block on the full channel before this receive frees a slot.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(rx.try_recv(), 1);
  waiter.join();
  EXPECT_EQ(rx.try_recv(), 2);

  ASSERT_FALSE(tx.try_send(3));
  // send returns false when the receiver drops while it waits.
  std::thread blocked([&tx] { EXPECT_FALSE(tx.send(4)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  rx.disconnect();
  blocked.join();
}

}  // namespace
}  // namespace rigpanel
