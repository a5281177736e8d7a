/*
 * Passes whenever the test binary builds, links with gtest and runs.
 */
#include <gtest/gtest.h>
TEST(Build, Links) { EXPECT_EQ(1 + 1, 2); }
