#include "YqsWindowHooks.h"

int (*YqsWindowHooks::openImport)(int) = nullptr;
int (*YqsWindowHooks::openExport)(int) = nullptr;
