/*
 * Checks the small toolkit classes through their public calls: Unique_Id numbers names,
 * Index_Generator hands out indices and Clock measures time. Each test makes its own object and
 * goes through one sequence of calls in which later expectations build on earlier ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "Clock.h"
#include "Index_Generator.h"
#include "Unique_Id.h"

namespace {

TEST(UniqueId, NamesGetNumbersFromOneAndKeepThem) {
  Unique_Id ids;
  EXPECT_FALSE(ids.has_id(1));
  EXPECT_EQ(ids.id("a"), 1u);
  EXPECT_EQ(ids.id("b"), 2u);
  // A separate array with the same letters shows that names are matched by content, not by
  // address.
  char again[] = "a";
  EXPECT_EQ(ids.id(again), 1u);
  EXPECT_STREQ(ids.name(2), "b");
  EXPECT_TRUE(ids.has_name("b"));
  EXPECT_FALSE(ids.has_id(3));
  EXPECT_EQ(ids.name(3), nullptr);
  std::ostringstream out;
  out << ids;
  EXPECT_NE(out.str().find("< a, 1> "), std::string::npos);
  EXPECT_EQ(out.str().substr(0, 2), "( ");
  EXPECT_EQ(out.str().back(), ')');
  EXPECT_STREQ(Unique_Id::get_static_class_name(), "Unique_Id");
  EXPECT_TRUE(Unique_Id::is_instance(&ids));
}

TEST(IndexGenerator, HandsReleasedIndicesOutFirst) {
  Index_Generator g;
  EXPECT_EQ(g.fresh(), 1u);
  EXPECT_EQ(g.fresh(), 2u);
  EXPECT_EQ(g.fresh(), 3u);
  g.recycle(2);
  // Released twice but held once: after 2 comes 4, not 2 again.
  g.recycle(2);
  EXPECT_EQ(g.fresh(), 2u);
  EXPECT_EQ(g.fresh(), 4u);
  g.wipe_out();
  EXPECT_EQ(g.fresh(), 1u);
  EXPECT_TRUE(Index_Generator::is_direct_instance(&g));
}

// Burns processor time so that the clocks have something to measure.
void busy() {
  // volatile keeps the compiler from dropping the loop.
  volatile double x = 0;
  for (int i = 0; i < 2000000; ++i) x = x + i * 0.5;
}

TEST(Clock, StoppedClocksAndCopiesKeepTheirTimes) {
  Clock c;
  EXPECT_FALSE(c.is_started());
  c.start();
  busy();
  // The copy holds the times of the last update and is stopped, so reading it twice gives the same
  // figure although c runs on.
  Clock copy(c);
  EXPECT_FALSE(copy.is_started());
  float copied = copy.get_real_elapsed_ms();
  EXPECT_EQ(copy.get_real_elapsed_ms(), copied);
  c.stop();
  float real = c.get_real_elapsed_ms(), user = c.get_user_elapsed_ms();
  busy();
  EXPECT_EQ(c.get_real_elapsed_ms(), real);
  EXPECT_EQ(c.get_user_elapsed_ms(), user);
  // A second run adds to the first.
  c.start();
  busy();
  c.stop();
  EXPECT_GE(c.get_real_elapsed_ms(), real);
  EXPECT_GE(c.get_user_elapsed_ms(), user);
  c.terminate();
  EXPECT_EQ(c.get_real_elapsed_ms(), 0.0f);
  c.restart();
  EXPECT_TRUE(c.is_started());
  std::ostringstream out;
  out << c;
  EXPECT_EQ(out.str().rfind("Clock (running) real ", 0), 0u);
  EXPECT_STREQ(Clock::get_static_class_name(), "Clock");
}

}  // namespace
