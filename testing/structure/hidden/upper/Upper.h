/*
 * Declares upperValue for Upper.cpp and for the inline sum in LowerInline.h.
 */
#pragma once
int upperValue();
