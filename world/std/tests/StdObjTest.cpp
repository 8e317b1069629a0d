/*
 * Checks the class identity that STD_OBJ_IDENTITY gives to each class, the numbering and hashing
 * of instances, and the packing of values into a SUniv pointer. A small hierarchy, Circle under
 * Shape and Other beside them, supplies the cases for upward, downward and unrelated queries.
 * Instance numbers come from one static counter, so the tests compare them relative to each other.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Std_Obj.h"
#include "Std_Univ.h"

namespace {

class Shape : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(Shape, "Shape", Std_Obj)
};

class Circle : public Shape {
 public:
  STD_OBJ_IDENTITY(Circle, "Circle", Shape)
  float radius = 1.0f;
};

class Other : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(Other, "Other", Std_Obj)
};

}  // namespace

TEST(StdObj, ClassIdentityOfASmallHierarchy) {
  Circle* circle = new Circle;
  Shape* shape = new Shape;
  Other* other = new Other;
  Std_Obj* as_obj = circle;

  EXPECT_STREQ(Circle::get_static_class_name(), "Circle");
  EXPECT_STREQ(as_obj->get_dynamic_class_name(), "Circle");
  // The dynamic queries answer for the object itself, even through a pointer to the base.
  EXPECT_EQ(as_obj->get_dynamic_class_id(), Circle::get_static_class_id());
  EXPECT_NE(Circle::get_static_class_id(), Shape::get_static_class_id());

  EXPECT_TRUE(Circle::has_superclass(Shape::get_static_class_id()));
  EXPECT_TRUE(Circle::has_superclass(Std_Obj::get_static_class_id()));
  EXPECT_FALSE(Shape::has_superclass(Circle::get_static_class_id()));
  EXPECT_FALSE(Circle::has_superclass(Other::get_static_class_id()));

  // is_instance also accepts derived classes, while is_direct_instance wants exactly the class
  // named; both answer false for null.
  EXPECT_TRUE(Shape::is_instance(circle));
  EXPECT_TRUE(Circle::is_instance(circle));
  EXPECT_FALSE(Circle::is_instance(shape));
  EXPECT_TRUE(Shape::is_direct_instance(shape));
  EXPECT_FALSE(Shape::is_direct_instance(circle));
  EXPECT_FALSE(Shape::is_instance(nullptr));
  EXPECT_FALSE(Shape::is_direct_instance(nullptr));

  EXPECT_EQ(Circle::castdown(as_obj), circle);
  EXPECT_FLOAT_EQ(Circle::castdown(as_obj)->radius, 1.0f);
  // A cast to an unrelated class gives null, as does a null argument, so the result has to be
  // tested before use.
  EXPECT_EQ(Circle::castdown(other), nullptr);
  EXPECT_EQ(Shape::const_castdown(static_cast<const Std_Obj*>(circle)), circle);
  EXPECT_EQ(Circle::castdown(nullptr), nullptr);
}

TEST(StdObj, InstanceNumbersAndHash) {
  Std_Obj a;
  Std_Obj b;
  EXPECT_EQ(b.get_instance_id(), a.get_instance_id() + 1);
  Std_Obj copy(a);
  // A copy is a new instance and takes the next number, not that of its source.
  EXPECT_EQ(copy.get_instance_id(), b.get_instance_id() + 1);
  EXPECT_EQ(a.get_hash(), (static_cast<unsigned>(a.get_instance_id()) & 0x0FFFFFFF) * 3);

  // The counter is changed for this test only and is restored at the end, so that later objects
  // continue the normal numbering.
  int saved = Std_Obj::instance_counter;
  Std_Obj::instance_counter = 0x10000000;
  Std_Obj big;
  EXPECT_EQ(big.get_instance_id(), 0x10000001);
  // Only the low 28 bits enter the hash: 0x10000001 leaves 1, times 3 is 3.
  EXPECT_EQ(big.get_hash(), 3u);
  const Std_Obj* pointer = &big;
  EXPECT_EQ(Std_Obj::instance_hash(pointer), 3u);
  const Std_Obj* same = &big;
  const Std_Obj* different = &a;
  // Sameness means the same object, not equal contents.
  EXPECT_TRUE(Std_Obj::instance_same(pointer, same));
  EXPECT_FALSE(Std_Obj::instance_same(pointer, different));
  Std_Obj::instance_counter = saved;
}

TEST(StdUniv, ValuesKeepTheirBits) {
  SUniv* word = Conv<float>::to_univ(1.5f);
  EXPECT_EQ(pointer_to_unsigned(word), 0x3FC00000u);
  EXPECT_EQ(Conv<float>::from_univ(word), 1.5f);
  EXPECT_EQ(Conv<int>::from_univ(Conv<int>::to_univ(-7)), -7);
  // The largest unsigned value has to come back without sign extension getting in the way.
  EXPECT_EQ(Conv<unsigned int>::from_univ(Conv<unsigned int>::to_univ(0xFFFFFFFFu)), 0xFFFFFFFFu);
  int target = 5;
  EXPECT_EQ(Conv<int*>::from_univ(Conv<int*>::to_univ(&target)), &target);
  EXPECT_EQ(pointer_to_float(float_to_pointer(2.25f)), 2.25f);
  EXPECT_EQ(pointer_to_unsigned(unsigned_to_pointer(1234u)), 1234u);
}
