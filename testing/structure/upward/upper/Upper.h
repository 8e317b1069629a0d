/*
 * Declares upperSides and brings in sidesOf and Shape through Lower.h.
 */
#pragma once
#include "lower/Lower.h"
int upperSides();
