/*
 * Keeps the nodes and counts that one conversion builds up, and ends the program on an error. Each
 * non-null node pointer here stands for one Inventor reference; release() gives it up and nulls
 * the pointer, so releasing twice does nothing. error() releases everything before it exits.
 */
#include "MarlinState.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace marlin {

SoCoordinate3* coords = nullptr;
int nSrfs = 0;
std::vector<SbName> snames;
int scnt = 0;
std::vector<SoShapeHints*> shapehints;
std::vector<SoMaterial*> materials;
std::vector<SoIndexedFaceSet*> faces;
std::vector<SoIndexedLineSet*> lines;
std::vector<int> fcnt;
std::vector<int> lcnt;
SoSeparator* root = nullptr;

namespace {
template <class Node>
void release(Node*& node) {
  if (node) node->unref();
  node = nullptr;
}
template <class Node>
void release(std::vector<Node*>& nodes) {
  // Entries may be null, as read_pols first fills its lists with nulls.
  for (Node*& node : nodes) release(node);
  nodes.clear();
}
}  // namespace

void releaseSurfaces() {
  release(shapehints);
  release(materials);
  snames.clear();
  nSrfs = 0;
  scnt = 0;
}

void releaseShapes() {
  release(faces);
  release(lines);
  fcnt.clear();
  lcnt.clear();
}

void releaseReadNodes() {
  releaseSurfaces();
  releaseShapes();
  release(coords);
}

void resetState() {
  releaseReadNodes();
  release(root);
}

namespace {
const char* readingFile = nullptr;
}  // namespace

// Only the pointer is kept, so the path must outlive its use here.
void setReadingFile(const char* path) { readingFile = path; }

void error(const std::string& message) {
  if (readingFile)
    std::fprintf(stderr, "Error: %s: %s\n", readingFile, message.c_str());
  else
    std::fprintf(stderr, "Error: %s\n", message.c_str());
  resetState();
  std::exit(1);
}

std::string format(const char* pattern, ...) {
  // A message over 1023 characters is cut off.
  char text[1024];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

}  // namespace marlin
