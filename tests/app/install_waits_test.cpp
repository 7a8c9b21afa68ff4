// The install's waits, on the virtual clock: what an operator sees pass
// between the steps of an install.
#include <gtest/gtest.h>

#include "app/install.h"
#include "app/lord_tree.h"
#include "runtime/clock.h"

namespace {

using InstallWaits = LordTree;

TEST_F(InstallWaits, DotsTenthsAndTheFourTenthsBeforeOpeningAndEachLineAppended) {
  MakeLord();
  QueueKeys(Typed(lord) + "n" + " ");
  const std::int64_t before = VirtualMilliseconds();
  EXPECT_EQ(InstallModule(run), MenuOutcome::LeaveProgram);
  // A wait of n hundredths lasts n + 1: the path check's three dots of 10,
  // the examining's two of 10, 40 before the registry is opened and 20
  // after each of the two lines appended.
  EXPECT_EQ(VirtualMilliseconds() - before, 3 * 110 + 2 * 110 + 410 + 2 * 210);
}

}  // namespace
