/*
 * Formats a report in a fixed stack buffer and routes it by level: information to the current
 * messager, the rest to standard error. A warning or fatal report may then end the process with a
 * core dump, depending on an environment setting that is read once and cached. A fatal report that
 * does not dump core exits with status 1, so it never returns to the caller.
 */
#include "Std_Assert.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "Std_Env.h"
#include "Std_Messager.h"

namespace {

const int REPORT_SIZE = 1024;

bool assert_level_read = false;
int assert_level = 0;

int cached_assert_level() {
  if (!assert_level_read) {
    assert_level = getenv_value("STD_ASSERT_LEVEL");
    assert_level_read = true;
  }
  return assert_level;
}

const char* prefix_of(int level) {
  switch (level) {
    case STD_DEBUG: return "DEBUG  : ";
    case STD_WARNING: return "WARNING: ";
    case STD_FATAL: return "FATAL  : ";
    default: return "";
  }
}

[[noreturn]] void dump_core() {
  if (errno != 0) perror("possible error");
  fputs("Dumping core...\n", stderr);
  abort();
}

}  // namespace

void std_assert(int level, const char* text, const char* file, int line) {
  if (level != STD_INFO && level != STD_DEBUG && level != STD_WARNING && level != STD_FATAL) {
    fputs("Wrong warncode. Dumping core...\n", stderr);
    abort();
  }
  if (text == nullptr) text = "?";
  if (file == nullptr) file = "?";

  // The suffix always survives; an overlong text is cut to make room for it.
  char suffix[64];
  suffix[0] = '\0';
  if (level == STD_WARNING || level == STD_FATAL)
    snprintf(suffix, sizeof suffix, " in line %d of file ", line);
  const char* prefix = prefix_of(level);
  char report[REPORT_SIZE];
  size_t used = 0;
  auto append = [&](const char* piece, size_t length) {
    // The clamp keeps used at 1023 or less, which leaves the last byte for the terminator.
    if (length > REPORT_SIZE - 1 - used) length = REPORT_SIZE - 1 - used;
    memcpy(report + used, piece, length);
    used += length;
  };
  size_t tail = strlen(suffix) + (suffix[0] ? strlen(file) : 0);
  size_t room = REPORT_SIZE - 1 - strlen(prefix) - (tail < 512 ? tail : 512);
  size_t text_length = strlen(text);
  bool cut = text_length > room;
  append(prefix, strlen(prefix));
  append(text, cut ? room : text_length);
  append(suffix, strlen(suffix));
  if (suffix[0]) append(file, strlen(file));
  report[used] = '\0';
  if (cut) fprintf(stderr, "WARNING: the next report is cut to %d characters\n", REPORT_SIZE - 1);

  if (level == STD_INFO) {
    std_get_current_messager()->refresh(report);
    return;
  }
  fprintf(stderr, "%s\n", report);
  if (level == STD_DEBUG) return;

  // At level 1 a fatal report dumps core while a warning just prints; from 2 on both dump.
  int threshold = level == STD_WARNING ? 2 : 1;
  if (cached_assert_level() >= threshold) dump_core();
  if (level == STD_FATAL) {
    if (errno != 0) perror("possible error");
    fputs("Exiting...\n", stderr);
    _exit(1);
  }
}
