// What the chunk readers of marlin build, shared with the scene assembly:
// the points, and per surface slot its name, shape hints, material, face set
// and line set.
#pragma once

#include <Inventor/SbString.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>

#include <cstdio>
#include <string>
#include <vector>

namespace marlin {

class ChunkReader;

// Prints "Error: <message>" on the error stream and ends with status 1;
// while an object file is read, the message names it ("Error: <file>:
// <message>").
[[noreturn]] void error(const std::string& message);
// The object file being read (null when none is), for error().
void setReadingFile(const char* path);
// printf-style formatting into a string, for messages.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

extern SoCoordinate3* coords;  // every point of the object
extern int nSrfs;              // surface names in the SRFS chunk
extern std::vector<SbName> snames;
extern int scnt;               // SURF chunks read so far: the slot the next one fills
extern std::vector<SoShapeHints*> shapehints;
extern std::vector<SoMaterial*> materials;
extern std::vector<SoIndexedFaceSet*> faces;
extern std::vector<SoIndexedLineSet*> lines;
extern std::vector<int> fcnt;  // coordinate-index entries in faces[i]
extern std::vector<int> lcnt;  // coordinate-index entries in lines[i]
extern SoSeparator* root;

// Releases what an earlier SRFS chunk, or POLS chunk, made.
void releaseSurfaces();
void releaseShapes();
// Releases what the chunk readers made; what the scene holds stays there.
void releaseReadNodes();
// Releases everything: each conversion starts from nothing.
void resetState();

void read_pnts(ChunkReader& chunk);
void read_srfs(ChunkReader& chunk);
void read_pols(ChunkReader& chunk);
void read_surf(ChunkReader& chunk);

// Puts the points and one separator per surface slot under `root`,
// which is then their only holder.
void assembleScene();
// Writes `root` as ASCII Inventor on the stream.
void writeScene(std::FILE* stream);

}  // namespace marlin
