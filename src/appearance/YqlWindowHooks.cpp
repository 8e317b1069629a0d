/*
 * Defines the shared hook table, whose pointers start out null as static data.
 */
#include "YqlWindowHooks.h"

YqlWindowHookTable YqlWindowHooks;
