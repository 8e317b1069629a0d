// 3D Studio ASCII export into a model file: each named tri-mesh becomes a sub
// object of one object, its faces triangles with their smoothing group as
// light group.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "ConverterShell.h"
#include "PlexoFileIO.h"
#include "tv_textscan.h"

const char* const FileExtension = "asc";
const char* const Description = "3D Studio ascii";
const bool ConvertEveryArgument = false;

namespace {

struct Face {
  int32_t a, b, c, smoothing;
};

const char* errorText = nullptr;  // the first error of the conversion

// The vertices of each mesh read, which its packed polygons number until
// the model is written.
std::deque<std::vector<real>> meshVertices;

// Lines of at most 999 characters (a longer line comes in pieces), from the
// file read whole, with one line of push-back.
class LineReader {
 public:
  explicit LineReader(const tvtext::FileText& text) : at_(text.begin()), end_(text.end()) {}
  bool next(char* line) {
    if (pushed_) {
      pushed_ = false;
      memcpy(line, saved_, sizeof saved_);
      return true;
    }
    if (at_ >= end_) return false;
    size_t most = std::min<size_t>(sizeof saved_ - 1, size_t(end_ - at_));
    const void* newline = memchr(at_, '\n', most);
    size_t n = newline ? size_t(static_cast<const char*>(newline) - at_) + 1 : most;
    memcpy(line, at_, n);
    line[n] = 0;
    at_ += n;
    return true;
  }
  void pushBack(const char* line) {
    memcpy(saved_, line, sizeof saved_);
    pushed_ = true;
  }
  long bytesLeft() const { return long(end_ - at_); }

 private:
  const char* at_;
  const char* end_;
  char saved_[1000];
  bool pushed_ = false;
};

void Fail(const char* text) {
  if (!errorText) errorText = text;
}

bool ReadMesh(LineReader& in, std::vector<real>& vertices, std::vector<Face>& faces) {
  const long V = long(vertices.size() / 3), F = long(faces.size());
  long vertexLines = 0, faceLines = 0;
  long lastFace = -1;
  char line[1000];
  while (vertexLines < V || faceLines < F) {
    if (!in.next(line)) {
      Fail("Unexpected end of file");
      return false;
    }
    int n, a, b, c;
    float x, y, z;
    // Each form starts with its own letter, which the line must start with.
    if (line[0] == 'V' && tvtext::scanFormat(line, "Vertex %d: X: %f Y: %f Z: %f", &n, &x, &y, &z) == 4) {
      if (n < 0 || n >= V) {
        Fail("Bad vertex definition");
        return false;
      }
      vertices[size_t(n) * 3] = x;
      vertices[size_t(n) * 3 + 1] = y;
      vertices[size_t(n) * 3 + 2] = z;
      ++vertexLines;
    } else if (line[0] == 'F' && tvtext::scanFormat(line, "Face %d: A: %d B: %d C: %d", &n, &a, &b, &c) == 4) {
      // A corner that names no vertex would read outside the table.
      if (n < 0 || n >= F || a < 0 || a >= V || b < 0 || b >= V || c < 0 || c >= V) {
        Fail("Bad face definition");
        return false;
      }
      faces[size_t(n)] = {a, b, c, 0};
      ++faceLines;
      lastFace = n;
    } else if (line[0] == 'S' && tvtext::scanFormat(line, "Smoothing: %d", &n) == 1) {
      if (lastFace < 0) {
        Fail("Error in file");
        return false;
      }
      faces[size_t(lastFace)].smoothing = n;
    }
  }
  // The smoothing line of the last face follows the line that completed the
  // counts (after its material line, if any); it belongs to that face.
  int n;
  while (in.next(line)) {
    if (strncmp(line, "Named object:", 13) == 0) {
      in.pushBack(line);
      break;
    }
    if (lastFace >= 0 && tvtext::scanFormat(line, "Smoothing: %d", &n) == 1) faces[size_t(lastFace)].smoothing = n;
  }
  return true;
}

void Read3DS(LineReader& in, const char* name) {
  char line[1000];
  int V, F;
  if (!in.next(line) || tvtext::scanFormat(line, "Tri-mesh, Vertices: %d Faces: %d", &V, &F) != 2) return;
  Plexo_AddLodBead(Plexo_AddSubObject(name));
  if (errorText || (V == 0 && F == 0)) return;
  // Every vertex and face takes a line, so larger counts cannot be in the file.
  if (V < 0 || F < 0 || V > in.bytesLeft() || F > in.bytesLeft()) {
    Fail("Unexpected end of file");
    return;
  }
  std::vector<real>& vertices = meshVertices.emplace_back(static_cast<size_t>(V) * 3);
  std::vector<Face> faces(static_cast<size_t>(F));
  if (!ReadMesh(in, vertices, faces)) return;
  for (const Face& face : faces) {
    const uint32_t corners[3] = {uint32_t(face.a), uint32_t(face.b), uint32_t(face.c)};
    Plexo_AddPackedPolygonOfVertices(vertices.data(), corners, 3, nullptr, Smooth, face.smoothing);
  }
}

}  // namespace

void DoConversion(const char* source, const char* target, const char* objectName,
                  ConversionErrorCallback errorCallback) {
  StartImportModel(objectName, "Lod 1");
  errorText = nullptr;
  meshVertices.clear();  // left by a conversion that never finished
  tvtext::FileText file;
  if (!file.readShared(source)) {
    ReportOpenFailure("Couldn't open input file!", errorCallback);
    return;
  }
  LineReader in(file);
  bool found = false;
  char line[1000], name[1000];
  while (in.next(line)) {
    if (tvtext::scanFormat(line, "Named object: %999s", name) != 1) continue;
    found = true;
    Read3DS(in, name);
  }
  if (!found) {
    errorCallback("Nothing found in file....\n");
  } else if (errorText) {
    std::string text = std::string("Error in file:\n\n") + errorText;
    errorCallback(text.c_str());
  } else {
    WriteModel(target, errorCallback);
  }
  meshVertices.clear();
}
