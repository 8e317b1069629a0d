#include <gtest/gtest.h>

#include "Std_Messager.h"
#include "Std_String.h"

// The library's own sentinels take no number: the first object is number 1.
TEST(StdObjFirstInstance, FirstObjectIsNumberOne) {
  Std_String first("x");
  EXPECT_EQ(first.get_instance_id(), 1);
  Std_Obj second;
  EXPECT_EQ(second.get_instance_id(), 2);
}
