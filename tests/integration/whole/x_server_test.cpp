// The window tests' own X server. The program, the window search and the screenshot tools each
// connect and leave in turn; a server that refused one of them would fail a test for nothing.
#include <gtest/gtest.h>

#include "support/whole/program.h"

namespace {

using namespace rigpanel::whole::test;

// A server that resets when its last client leaves refuses a client that comes during the reset:
// measured at one in forty to one in five, one connection right after another.
TEST(TestXServer, TakesClientAfterClient) {
  XServer x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  int refused = 0;
  for (int i = 0; i < 300; ++i) {
    if (!accepts_clients(x.display())) ++refused;
  }
  EXPECT_EQ(refused, 0);
}

}  // namespace
