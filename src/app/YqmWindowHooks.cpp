#include "YqmWindowHooks.h"

Widget (*YqmWindowHooks::createTitleBar)(Widget) = nullptr;
XtCallbackProc YqmWindowHooks::exitCommand = nullptr;
XtCallbackProc YqmWindowHooks::iconHelpCommand = nullptr;
void (*YqmWindowHooks::closeWindows)(int) = nullptr;
void (*YqmWindowHooks::saveNotes)() = nullptr;
void (*YqmWindowHooks::updateFileSelectors)() = nullptr;
void (*YqmWindowHooks::selectObjSensitive)(YqnTarvoKit*) = nullptr;
int (*YqmWindowHooks::editObject)(int) = nullptr;
void (*YqmWindowHooks::selectImportFormat)(const char*) = nullptr;
const char* (*YqmWindowHooks::importFormat)() = nullptr;
