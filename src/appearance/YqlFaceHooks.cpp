/*
 * Holds the single shared hook table, whose pointers stay null until start-up fills them.
 */
#include "YqlFaceHooks.h"

YqlFaceHookTable YqlFaceHooks;
