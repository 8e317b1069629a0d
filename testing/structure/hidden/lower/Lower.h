/*
 * Declares lowerValue, which LowerInline.h needs before its inline body.
 */
#pragma once
int lowerValue();
