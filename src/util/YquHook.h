// An upward call: a lower folder declares a hook table, a struct of function
// pointers with one instance (type `...HookTable`, instance `...Hooks`), and
// the program's one start-up registration (YqcRegisterCallbacks in Tarvo)
// fills every entry. Entries are called through YQU_HOOK: one nobody filled
// is a fatal error naming it, never a silent no-op or a crash.
#pragma once

#include <cstring>
#include <vector>

// The entry, or a fatal error naming it when nobody filled it.
[[noreturn]] void yquMissingHook(const char* name);
template <class F>
F yquHook(F entry, const char* name) {
  if (!entry) yquMissingHook(name);
  return entry;
}
#define YQU_HOOK(table, entry) yquHook(table.entry, #table "." #entry)

// The entries of a table as plain pointers, for the check that the start-up
// registration filled them all.
template <class Table>
std::vector<void*> yquHookEntries(const Table& table) {
  static_assert(sizeof(Table) % sizeof(void*) == 0, "a hook table holds only function pointers");
  std::vector<void*> entries(sizeof(Table) / sizeof(void*));
  std::memcpy(entries.data(), &table, sizeof(Table));
  return entries;
}
