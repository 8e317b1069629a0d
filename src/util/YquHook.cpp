/*
 * Reports an unfilled hook by name; _exit keeps the noreturn promise should fatalError return.
 */
#include "YquHook.h"

#include <unistd.h>

#include <string>

#include "YquExit.h"

void yquMissingHook(const char* name) {
  std::string text = std::string("The start-up registration left ") + name + " unset.\n";
  YquExit::fatalError(text.c_str());
  _exit(-1);
}
