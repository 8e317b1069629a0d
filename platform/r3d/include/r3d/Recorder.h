// The recording back end: every R3d and G3d call is kept as one line of text
// (name, then its arguments), and nothing is drawn. Contexts are numbered from
// 1 in the order they are made: "rc1", "gc1". Floats are printed with %g.
//
// Programs record when TV_R3D_RECORD names a file: each call is appended to it.
#pragma once

#include <string>
#include <vector>

namespace r3d {

// Starts recording in this process (contexts made from now on draw nothing)
// and forgets earlier calls; contexts are numbered from 1 again.
void startRecording();
void stopRecording();
bool recording();
const std::vector<std::string>& recordedCalls();
void clearRecording();
// The recorded lines that begin with the given call name.
std::vector<std::string> recordedCalls(const std::string& name);

}  // namespace r3d
