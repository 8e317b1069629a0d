/*
 * Defines the shared modifier-key flags, all starting as not held.
 */
#include "toolkit/Modifiers.h"

int LeftShift = 0, RightShift = 0, LeftCtrl = 0, RightCtrl = 0, LeftAlt = 0, RightAlt = 0;
