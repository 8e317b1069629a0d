// The message table: the fixed user-interface texts, fetched by number.
#pragma once

// The text with that number (0 to 204); another number gives "" and a
// line on the error stream.
const char *msg(int number);
