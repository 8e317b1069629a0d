// The start-up registration: every call a lower folder makes upward is
// filled in by ConnectSubsystems, and one made before it ends the program
// through the fatal path.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/StartUp.h"
#include "store/StoreHooks.h"
#include "toolkit/Settings.h"
#include "views/ToolSlots.h"
#include "views/ViewHooks.h"

namespace {

// The table's entries, one pointer each.
template <typename Table>
std::vector<void *> Entries(const Table &table) {
  // Both helpers treat a table as a plain array of pointers, so a member of another size would
  // make the entry numbers in the messages wrong.
  static_assert(sizeof(Table) % sizeof(void *) == 0, "a table of pointers");
  std::vector<void *> entries(sizeof(Table) / sizeof(void *));
  // Copying the bytes lets the function pointers be compared without naming or calling one.
  std::memcpy(entries.data(), &table, sizeof(Table));
  return entries;
}

template <typename Table>
void ExpectEveryEntryReplaced(const std::vector<void *> &before, const Table &table, const char *name) {
  std::vector<void *> after = Entries(table);
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_NE(after[i], nullptr) << name << " entry " << i;
    EXPECT_NE(after[i], before[i]) << name << " entry " << i << " is still the unregistered one";
  }
}

}  // namespace

TEST(StartUp, ConnectSubsystemsFillsEveryUpwardCall) {
  // The snapshots must come before ConnectSubsystems, which fills these same tables in place. If
  // it had already run in this process, the old and new entries would be equal and the comparison
  // would fail.
  std::vector<void *> dispatch = Entries(ToolDispatch), views = Entries(ViewHooks), store = Entries(StoreHooks);
  ConnectSubsystems();
  ExpectEveryEntryReplaced(dispatch, ToolDispatch, "ToolDispatch");
  ExpectEveryEntryReplaced(views, ViewHooks, "ViewHooks");
  ExpectEveryEntryReplaced(store, StoreHooks, "StoreHooks");
}

TEST(StartUp, AnUpwardCallBeforeTheRegistrationEndsTheProgram) {
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The
  // status expected is 0, the same as for a normal end, so the text on stderr is what identifies
  // the fatal path.
  EXPECT_EXIT(ToolDispatch.ClearControl(), testing::ExitedWithCode(0), "before the start-up registered");
  EXPECT_EXIT(ViewHooks.FreeSpheres(), testing::ExitedWithCode(0), "before the start-up registered");
  EXPECT_EXIT(StoreHooks.ChangeWindowTitle(), testing::ExitedWithCode(0), "before the start-up registered");
  EXPECT_EXIT(WriteSettings(), testing::ExitedWithCode(0), "No writer of the defaults file");
}
