// Helpers of the converters that write world text.
//
// Names stand bare in block heads and statements, so a name keeps only
// characters that cannot end a word, open or close a block or continue a
// line: blanks, control characters, braces, quotation marks and backslashes
// become underscores. File names and URLs stand in quotation marks; inside
// them a quotation mark is written with a backslash before it and a control
// character as \n, \r, \t or \ooo, so that no name can start a new line;
// everything else, backslashes included, stays as it is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The name with every unsafe character replaced by an underscore.
std::string wt_safe_name(const char* name);
// The text in quotation marks, escaped as above.
std::string wt_quoted(const char* text);

// Writes the value exactly as printf's "%f" does (six decimals) into the
// buffer, which must hold at least 330 characters; returns the length.
size_t wt_format_fixed(char* buffer, double value);
// Writes the value as "%f" to the file.
void wt_put_fixed(FILE* file, double value);
