/*
 * Defines the shared hook table, whose entries start out null.
 */
#include "YqmToolHooks.h"

YqmToolHookTable YqmToolHooks;
