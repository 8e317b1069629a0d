// The recording back end: calls kept as text lines in memory, or appended to
// the file that TV_R3D_RECORD names.
#include <stdio.h>
#include <stdlib.h>

#include "Contexts.h"
#include "r3d/Recorder.h"

namespace {

// Writes each recorded line to up to two places: the calls list while inMemory is set, and the
// record file if one could be opened. The r3d functions control and read the list; the r3dimpl
// ones are what the call layer uses to test for recording, format arguments and add lines.
std::vector<std::string> calls;
bool inMemory = false;

// The variable is read and the file opened on first use only. Line buffering gets finished lines
// out even if the program later crashes.
FILE* recordFile() {
  static FILE* file = [] {
    const char* name = getenv("TV_R3D_RECORD");
    FILE* opened = name && *name ? fopen(name, "a") : nullptr;
    if (opened) setvbuf(opened, nullptr, _IOLBF, 0);
    return opened;
  }();
  return file;
}

}  // namespace

namespace r3d {

void startRecording() {
  inMemory = true;
  r3dimpl::restartNumbers();
  calls.clear();
}
void stopRecording() { inMemory = false; }
bool recording() { return r3dimpl::recordingOn(); }
const std::vector<std::string>& recordedCalls() { return calls; }
void clearRecording() { calls.clear(); }

// The name must be followed by a bracket or end the line, so "G3dSet" does not find
// "G3dSetLight(gc2, ...".
std::vector<std::string> recordedCalls(const std::string& name) {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.compare(0, name.size(), name) == 0 &&
        (call.size() == name.size() || call[name.size()] == '('))
      found.push_back(call);
  return found;
}

}  // namespace r3d

namespace r3dimpl {

bool recordingOn() { return inMemory || recordFile(); }

void record(const std::string& line) {
  if (inMemory) calls.push_back(line);
  if (FILE* file = recordFile()) fprintf(file, "%s\n", line.c_str());
}

std::string floats(const float* values, int count) {
  if (!values) return "-";
  std::string text;
  char number[32];
  for (int i = 0; i < count; ++i) {
    snprintf(number, sizeof number, "%s%g", i ? " " : "", double(values[i]));
    text += number;
  }
  return text;
}

}  // namespace r3dimpl
