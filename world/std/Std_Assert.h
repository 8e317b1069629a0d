// One reporting function for the whole of the world tools. Information goes
// to the current messager; debug messages, warnings and fatal reports go to
// the standard error, and STD_ASSERT_LEVEL decides whether a warning or a
// fatal report dumps core.
#pragma once

enum {
  STD_INFO = 0,     // to the current messager
  STD_DEBUG = 1,    // "DEBUG  : "
  STD_WARNING = 2,  // "WARNING: " ... " in line %d of file %s"
  STD_FATAL = -1    // "FATAL  : " ... " in line %d of file %s", then exit 1 or core
};

// `file` is the reporting unit's name without folder or extension.
void std_assert(int level, const char* text, const char* file, int line);
