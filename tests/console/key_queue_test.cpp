// The console's key queue: bounded, so that endless input costs no memory.
#include <gtest/gtest.h>

#include "console/attachment.h"
#include "support/memory_console.h"

namespace {

TEST(KeyQueue, HoldsABoundedNumberOfKeysInOrder) {
  StartMemoryConsole();
  const int room = KeyQueueRoom();
  EXPECT_GT(room, 15);  // more than the PC's buffer
  for (int i = 0; i < room + 100; ++i) PushKeyCode(static_cast<std::uint8_t>('a' + i % 2));
  EXPECT_EQ(KeyQueueRoom(), 0);
  EXPECT_EQ(QueuedKeyCount(), room);
  EXPECT_EQ(NextKey(), 'a');
  EXPECT_EQ(NextKey(), 'b');
  EXPECT_EQ(KeyQueueRoom(), 2);
}

}  // namespace
