/*
 * Defines upperValue and reaches it again through both(): total() is 1 + 2 = 3.
 */
#include "Upper.h"

#include "LowerInline.h"

int upperValue() { return 2; }
int total() { return both(); }
