// Writing the material and texture list files: into a private file beside
// the target, renamed over it only when every write and the close worked,
// so a failure keeps the old file. Failures go to the error stream as
// "Couldn't write <kind> file <path>" and "Reason: <system's text>".
#pragma once

#include <cstdio>
#include <string>

struct ListFileWriter {
  FILE *File = nullptr;
  std::string Target, Temporary;
  const char *Kind = "";
};

// Opens the private file; false (after the report) when it cannot be made.
bool StartListFile(ListFileWriter &writer, const char *path, const char *kind);
// Closes the file and renames it into place; false (after the report, with
// the private file removed) when any write, the close or the rename failed.
bool FinishListFile(ListFileWriter &writer);
