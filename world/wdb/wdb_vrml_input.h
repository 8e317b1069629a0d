// VRML input of the world text reader: the converter kaz_fromvrml turns a
// VRML 1.0 file into world text on a pipe, and writes each texture image it
// makes into a scratch file whose name begins with "KAZTX".
#pragma once

#include <sys/types.h>

#include <cstdio>

// A running converter: its output to read, and its process.
struct WDB_Converter {
  FILE* output;
  pid_t pid;
};

// Starts "kaz_fromvrml -tmp <base_name>" without a shell, its standard input
// reading the file at input_path. The program next to the running one is
// preferred, else it is looked up on PATH. False when it cannot be started.
bool wdb_start_converter(const char* input_path, const char* base_name, WDB_Converter& converter);

// Closes the output and waits for the converter; true when it ended with
// status 0 (a converter that failed or died gave no world).
bool wdb_finish_converter(WDB_Converter& converter);

// Whether the path names a texture image the converter made: a regular file
// (not a link) directly in the scratch folder, its name beginning "KAZTX".
bool wdb_is_converter_image(const char* path);
