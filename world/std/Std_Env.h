// The process environment. The setters carry their own names so that they do
// not clash with the C library's setenv and unsetenv.
#pragma once

// 0 when unset or starting with 0, F, N, f or n; else the leading decimal
// number, and 1 when that is zero or negative.
int getenv_value(const char* name);

// When overwrite is 0 and the variable is set, changes nothing and returns 0;
// otherwise hands "name=value", kept for the life of the process, to putenv.
int std_setenv(const char* name, const char* value, int overwrite);

// Removes every entry of the name (which ends at its first "=").
void std_unsetenv(const char* name);

// The folder for scratch files: $TMPDIR when set and not empty, else /usr/tmp
// when it is a folder, else /tmp.
const char* std_scratch_dir();
