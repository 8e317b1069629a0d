// A small self-test harness: numbers the checks of a group, compares what an
// operation does with what it should do as texts and sums up each group.
#pragma once

#include "Std_Obj.h"

class Std_Test : public Std_Obj {
 public:
  STD_OBJ_IDENTITY(Std_Test, "Std_Test", Std_Obj)

  Std_Test() : label(nullptr), tests(0), failures(0) {}

  void start(const char* label);
  void test(const char* name, const char* does, const char* should);
  void unchecked_test(const char* name, const char* does, const char* should);
  void finish();

 private:
  void print_texts(const char* does, const char* should);

  const char* label;
  int tests;
  int failures;
};
