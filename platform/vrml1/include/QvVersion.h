// The version a VRML header line names, for readers of VRML 1.0 only: a
// VRML 2.0 (VRML97) or X3D file is refused as what it is rather than as a
// file without a header.
#pragma once

#include <string>

// "VRML 2.0" for a line that begins "#VRML V2.0", "X3D 3.3" for "#X3D V3.3";
// empty for a VRML 1.0 header and for any other line.
std::string QvOtherVersion(const std::string& line);

// What such a reader says of the file: "the file is VRML 2.0; only VRML 1.0
// is read".
std::string QvVersionRefusal(const std::string& version);
