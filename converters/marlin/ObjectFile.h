// Reading a LightWave object file (IFF form "LWOB") whole into what the chunk
// readers build.
#pragma once

namespace marlin {

// Opens the file, starts Inventor and reads every chunk the form counts into
// a fresh state under a new `root`; any fault ends the program through
// error().
void readObjectFile(const char* path);

}  // namespace marlin
