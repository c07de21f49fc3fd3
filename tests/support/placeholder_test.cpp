/*
 * Checks that MaskError returns 1 when no zone radii are set.
 */
#include <gtest/gtest.h>

#include "setup/zones.h"

TEST(Skeleton, NewTestReportsZeroEffectiveRadius) {
  TestRecord t;
  t.Nmask = 3;
  t.Mtype2 = 1;
  EXPECT_EQ(MaskError(t), 1);
}
