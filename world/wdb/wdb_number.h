// Numbers of world text, read and written the fast way with the exact
// results of the C library's "%f" conversions.
#pragma once

#include <cstddef>

// The longest text wdb_format_fixed writes, its zero included.
const size_t WDB_FIXED_SIZE = 400;

// Writes v as printf's "%f" does (six decimals) followed by a zero into
// out (WDB_FIXED_SIZE bytes); returns the number of characters.
int wdb_format_fixed(char* out, double v);

// Bytes after the zero that ends the text given to wdb_parse_float that it
// may read (they need only be readable; their values do not matter).
const size_t WDB_PARSE_PADDING = 8;

// Reads a number as scanf's "%f" does (optional sign, digits, optional
// point and fraction, optional exponent, or inf and nan) from text, which
// must not start with white space and must be followed by WDB_PARSE_PADDING
// readable bytes after its zero. Returns the end of the number, or text
// when there is none.
const char* wdb_parse_float(const char* text, float& value);
