/*
 * Runs groups of checks and reports them on standard output, repeating failures and group results
 * on standard error. A group opens with start, its checks are numbered and printed one by one, and
 * finish prints the result and zeroes the counts. With the counts at zero, the next start finds no
 * group left to close.
 */
#include "Std_Test.h"

#include <cstdio>

#include "Std_Compare.h"

namespace {
const char* or_empty(const char* s) { return s ? s : ""; }
}  // namespace

void Std_Test::start(const char* new_label) {
  if (tests > 0) finish();
  // Only the pointer is kept, so the label text must outlive the group.
  label = new_label;
  tests = 0;
  failures = 0;
  printf("\nTesting %s:\n\n", or_empty(label));
}

void Std_Test::print_texts(const char* does, const char* should) {
  printf("   Should = %s\n", or_empty(should));
  printf("   Does   = %s\n\n", or_empty(does));
}

void Std_Test::test(const char* name, const char* does, const char* should) {
  ++tests;
  // A null text counts as an empty one, so null matches "".
  const char* d = or_empty(does);
  const char* s = or_empty(should);
  bool passed = charptr_equal(d, s);
  if (!passed) ++failures;
  printf("   %s Test %d (%s) %s\n", or_empty(label), tests, or_empty(name),
         passed ? " succeeded." : " FAILED!");
  print_texts(does, should);
  if (!passed) {
    fflush(stdout);
    fprintf(stderr, "## %s Test %d (%s) FAILED!\n", or_empty(label), tests, or_empty(name));
  }
}

void Std_Test::unchecked_test(const char* name, const char* does, const char* should) {
  ++tests;
  printf("   %s Test %d (%s) unckecked.\n", or_empty(label), tests, or_empty(name));
  print_texts(does, should);
}

void Std_Test::finish() {
  fflush(stdout);
  if (failures > 0) {
    fprintf(stderr, "## %s failed %d of %d checkable tests.\n", or_empty(label), failures, tests);
    printf("   %s failed %d of %d checkable tests.\n", or_empty(label), failures, tests);
  } else {
    fprintf(stderr, "## %s passed all checkable tests.\n", or_empty(label));
    printf("   %s passed all checkable tests.\n", or_empty(label));
  }
  tests = 0;
  failures = 0;
}
