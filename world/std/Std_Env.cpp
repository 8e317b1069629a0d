/*
 * Reads settings from the process environment and changes it in place, partly through putenv and
 * partly by editing the environ array directly.
 */
#include "Std_Env.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

int getenv_value(const char* name) {
  const char* value = getenv(name);
  if (value == nullptr) return 0;
  // strchr also finds the terminator, so an empty value is ruled out first; it goes on to strtol
  // and gives 1, as "yes" does, while "12abc" gives 12.
  if (value[0] != '\0' && strchr("0FNfn", value[0]) != nullptr) return 0;
  long number = strtol(value, nullptr, 10);
  if (number <= 0) return 1;
  return number > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(number);
}

int std_setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name) != nullptr) return 0;
  size_t name_length = strlen(name);
  size_t value_length = strlen(value);
  // Lives as long as the process: putenv keeps the pointer.
  char* entry = static_cast<char*>(malloc(name_length + value_length + 2));
  if (entry == nullptr) return -1;
  memcpy(entry, name, name_length);
  entry[name_length] = '=';
  memcpy(entry + name_length + 1, value, value_length + 1);
  return putenv(entry);
}

void std_unsetenv(const char* name) {
  size_t length = strcspn(name, "=");
  if (environ == nullptr) return;
  char** entry = environ;
  while (*entry) {
    // The test for '=' keeps a longer name with the same beginning from matching.
    if (strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') {
      // Closes the gap, final null included; entry stays put because the next string now sits in
      // its slot.
      for (char** later = entry; *later; ++later) later[0] = later[1];
    } else {
      ++entry;
    }
  }
}

const char* std_scratch_dir() {
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] != '\0') return tmpdir;
  struct stat st;
  if (stat("/usr/tmp", &st) == 0 && S_ISDIR(st.st_mode)) return "/usr/tmp";
  return "/tmp";
}
