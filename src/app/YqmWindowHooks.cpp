/*
 * Defines the hook table; its entries are null until start-up.
 */
#include "YqmWindowHooks.h"

YqmWindowHookTable YqmWindowHooks;
