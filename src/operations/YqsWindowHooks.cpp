/*
 * Defines the one shared hook table, whose entries start out null.
 */
#include "YqsWindowHooks.h"

YqsWindowHookTable YqsWindowHooks;
