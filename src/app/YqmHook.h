// The entries of a hook table, which a higher folder fills at start-up, are
// called through YQM_HOOK: an entry nobody filled is a fatal error naming it
// in place of a silent no-op or a crash.
#pragma once

// The entry, or a fatal error naming it when nobody filled it.
[[noreturn]] void yqmMissingHook(const char* name);
template <class F>
F yqmHook(F entry, const char* name) {
  if (!entry) yqmMissingHook(name);
  return entry;
}
#define YQM_HOOK(table, entry) yqmHook(table::entry, #table "::" #entry)
