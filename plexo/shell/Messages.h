// The message table: the fixed user-interface texts, fetched by number.
#pragma once

// The text with that number (0 to 204). No bounds check: callers pass only
// the numbers of the table.
const char *msg(int number);
