/*
 * Looks up message texts by number, from the first, 0, to the last, 204. A number outside that
 * range, on either side, gives an empty text and a line on standard error, so callers never get
 * null.
 */
#include <gtest/gtest.h>

#include "toolkit/Messages.h"

TEST(Messages, NumbersAndTextsAsListed) {
  EXPECT_STREQ(msg(0), "Version 1.5b");
  EXPECT_STREQ(msg(1), "1 September 1995");
  EXPECT_STREQ(msg(4), "Unnamed");
  EXPECT_STREQ(msg(19), "");  // unused numbers stay empty
  EXPECT_STREQ(msg(126), "<Left>=Select \"parent\" polygon");
  EXPECT_STREQ(msg(154), "Delete all textures with no undo\n\npossible?");
  EXPECT_STREQ(msg(195), "You cannot create polygons because the current LOD is empty...");
  EXPECT_STREQ(msg(204), "Padding...do not use");
  testing::internal::CaptureStderr();
  EXPECT_STREQ(msg(205), "");
  EXPECT_STREQ(msg(-1), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Plexo: no message number 205\nPlexo: no message number -1\n");
}
