// Inventor indents each level of a scene one step further: the text of a
// scene nested thousands of levels deep grows with the square of its depth
// (240 KB of 20,000 levels became 200 MB). Past a depth the lines keep the
// indentation they have.
#pragma once

#include <cstdio>

// The blanks kept at the start of a line, tabs and spaces alike (Inventor
// writes a tab for each two levels).
constexpr size_t kDeepestIndent = 40;

// A stream that passes what is written to `to`, dropping the blanks that
// start a line past the first kDeepestIndent; quoted strings pass whole.
// Closing it flushes into `to`, which stays open; a write that fails there
// fails here. Null when it could not be made.
FILE* openCappedIndent(FILE* to);
