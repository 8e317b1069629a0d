/*
 * Exercises the tracked allocator through its byte count, the exact text it prints and the blocks
 * it returns. Tracking is switched through globals, so a test sets the mode it needs first, and
 * the tests that allocate blocks directly free them again because the counts are compared as
 * absolute values. Output is captured just around the calls under test, which makes an unexpected
 * extra message fail the comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolkit/Allocator.h"
#include "toolkit/ProgramState.h"
#include "toolkit/TrackedTable.h"

using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

// A value of 1 just tracks; the trap test passes 24 to name a size as well. DeveloperMachine has
// to be 1, or tracking stays off.
void TrackingOn(unsigned value = 1) {
  DeveloperMachine = 1;
  MemoryTracking(value);
}

bool IsCleanReport(const std::string &text) {
  // Either wording passes, but the whole text must match, so a listed block fails it.
  return text == "Memory analysis: Squeaky clean!\n" || text == "Memory analysis: As clean as a whistle!\n";
}

}  // namespace

TEST(Allocator, TrackedBlockFreedLeavesNothingInUse) {
  TrackingOn();
  void *block = Allocate(10);
  EXPECT_EQ(MemoryInUse(), 10u);
  Free(block);
  EXPECT_EQ(MemoryInUse(), 0u);
  CaptureStdout();
  AnalyseMemory(0);
  EXPECT_TRUE(IsCleanReport(GetCapturedStdout()));
}

TEST(Allocator, TrackingOnlyOnTheDeveloperMachine) {
  DeveloperMachine = 0;
  MemoryTracking(1);
  void *block = Allocate(10);
  EXPECT_EQ(MemoryInUse(), 0u);
  CaptureStdout();
  AnalyseMemory(0);
  EXPECT_EQ(GetCapturedStdout(), "Memory tracking disabled, no analysis done...\n");
  Free(block);
}

TEST(Allocator, MisuseIsReportedAndSurvived) {
  TrackingOn();
  CaptureStderr();
  Free(nullptr);
  int local = 0;
  Free(&local);  // never allocated: reported, not given to free()
  EXPECT_EQ(Allocate(0), nullptr);
  // One comparison of all three messages also checks their order and that nothing else was
  // printed.
  EXPECT_EQ(GetCapturedStderr(),
            "Memory: Tried to free a NULL pointer!\n"
            "Memory: bad free!\n"
            "Memory: Tried to allocate 0 bytes, NULL returned!\n");
}

TEST(Allocator, ReallocateKeepsTheRecord) {
  TrackingOn();
  char *block = static_cast<char *>(Allocate(8));
  // Seven letters and the terminator fill the 8 bytes exactly.
  strcpy(block, "abcdefg");
  block = static_cast<char *>(Reallocate(block, 4000));
  EXPECT_STREQ(block, "abcdefg");
  // The new size replaces the old one in the count: 4000, not 4008.
  EXPECT_EQ(MemoryInUse(), 4000u);
  CaptureStderr();
  // Resizing to 0 releases the block, so it must not be freed again below.
  EXPECT_EQ(Reallocate(block, 0), nullptr);
  EXPECT_EQ(GetCapturedStderr(), "Memory: Tried to allocate 0 bytes, NULL returned!\n");
  EXPECT_EQ(MemoryInUse(), 0u);
  void *fresh = Reallocate(nullptr, 12);
  EXPECT_EQ(MemoryInUse(), 12u);
  Free(fresh);
}

TEST(Allocator, CopyOfString) {
  TrackingOn();
  EXPECT_EQ(CopyOfString(nullptr), nullptr);
  char *copy = CopyOfString("abc");
  EXPECT_STREQ(copy, "abc");
  // Three letters and the terminator.
  EXPECT_EQ(MemoryInUse(), 4u);
  Free(copy);
}

TEST(Allocator, AnalysisListsFiftyBlocksAndTotalsAll) {
  TrackingOn();
  void *blocks[60];
  for (void *&block : blocks) block = Allocate(3);
  CaptureStdout();
  AnalyseMemory(0);
  std::string report = GetCapturedStdout();
  EXPECT_EQ(report.find("Memory in use:\nBlock #1: 3 bytes\n"), 0u);
  EXPECT_NE(report.find("Block #50: 3 bytes\netc...\n"), std::string::npos);
  EXPECT_EQ(report.find("Block #51"), std::string::npos);
  // The list stops at 50 but the total still covers all 60 blocks of 3 bytes.
  EXPECT_NE(report.find("Total unfreed memory: 180 bytes in 60 blocks\n"), std::string::npos);
  for (void *block : blocks) Free(block);
}

TEST(Allocator, DumpLinesUpTheCharacterColumn) {
  unsigned char bytes[17];
  for (int i = 0; i < 17; i++) bytes[i] = static_cast<unsigned char>('A' + i);
  // Code 7 does not print, so the character column shows a point for it.
  bytes[3] = 7;
  CaptureStdout();
  Dump(bytes, 17);
  // The second row has one byte; the 15 absent ones take three columns each, hence 45 blanks.
  std::string expected =
      "000000 41 42 43 07 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 ABC.EFGHIJKLMNOP\n"
      "000010 51 " + std::string(45, ' ') + "Q\n";
  EXPECT_EQ(GetCapturedStdout(), expected);
}

TEST(Allocator, TrapSizeAnnouncesEveryAllocationOfThatSize) {
  TrackingOn(24);
  CaptureStdout();
  void *a = Allocate(24);
  void *b = Allocate(25);
  EXPECT_EQ(GetCapturedStdout(), "Trap: 24\n");
  Free(a);
  Free(b);
}

// A size whose bytes do not fit an allocation's size is refused, not
// allocated short (a vertex count read from a file asks for it).
TEST(Allocator, TableRefusesASizeBeyondAnAllocation) {
  TrackedTable<double> table;
  ASSERT_EQ(table.Grow(4), 1);
  table[3] = 1.5;
  // With 8-byte doubles this asks for 4294967304 bytes, which would wrap to 8 in 32 bits. The
  // refusal must leave the old capacity and contents intact.
  EXPECT_EQ(table.Grow(0x20000001u), 0);
  EXPECT_EQ(table.Capacity(), 4u);
  EXPECT_EQ(table[3], 1.5);
}
