// Numbers as VRML 1.0 writes them, read from whole words in the C locale.
#pragma once

#include <cstdint>
#include <string>

// A decimal number ("-1", ".5", "2.", "1e-3", "+4.5E+2") or a hexadecimal
// integer ("0x1F"). False for anything else, and for a value beyond the
// range of float; a value too small for float becomes 0.
bool qv_parse_float(const std::string& word, float& value);

// A decimal, octal ("017") or hexadecimal ("0x1f") integer with an optional
// sign. False for anything else, and for a magnitude above 4294967295.
bool qv_parse_integer(const std::string& word, int64_t& value);
