// A float as printf's "%g" writes it (six significant digits, the shorter
// of fixed and exponent form, no trailing zeros), without printf's cost.
#pragma once

// Writes the text at `out` (at most 16 characters) and returns its end.
char* writeGeneralNumber(char* out, float value);
