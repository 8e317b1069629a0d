/*
 * Holds the single hook table, zeroed at start, so entries begin null.
 */
#include "YqxViewHooks.h"

YqxViewHookTable YqxViewHooks;
