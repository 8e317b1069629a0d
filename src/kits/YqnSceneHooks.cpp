/*
 * Defines the one shared hook table, whose entries start out null.
 */
#include "YqnSceneHooks.h"

YqnSceneHookTable YqnSceneHooks;
