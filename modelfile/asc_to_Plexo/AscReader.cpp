// 3D Studio ASCII export into a model file: each named tri-mesh becomes a sub
// object of one object, its faces triangles with their smoothing group as
// light group.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "ConverterShell.h"
#include "PlexoFileIO.h"

const char* const FileExtension = "asc";
const char* const Description = "3D Studio ascii";
const bool ConvertEveryArgument = false;

namespace {

struct Face {
  int32_t a, b, c, smoothing;
};

const char* errorText = nullptr;  // the first error of the conversion

// Lines of at most 999 characters, with one line of push-back.
class LineReader {
 public:
  explicit LineReader(FILE* f) : f_(f) {}
  bool next(char* line) {
    if (pushed_) {
      pushed_ = false;
      memcpy(line, saved_, sizeof saved_);
      return true;
    }
    return fgets(line, 1000, f_) != nullptr;
  }
  void pushBack(const char* line) {
    memcpy(saved_, line, sizeof saved_);
    pushed_ = true;
  }
  long bytesLeft() const {
    struct stat st;
    long here = ftell(f_);
    return fstat(fileno(f_), &st) == 0 && here >= 0 && st.st_size > here ? st.st_size - here : 0;
  }

 private:
  FILE* f_;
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
    if (sscanf(line, "Vertex %d: X: %f Y: %f Z: %f", &n, &x, &y, &z) == 4) {
      if (n < 0 || n >= V) {
        Fail("Bad vertex definition");
        return false;
      }
      vertices[size_t(n) * 3] = x;
      vertices[size_t(n) * 3 + 1] = y;
      vertices[size_t(n) * 3 + 2] = z;
      ++vertexLines;
    } else if (sscanf(line, "Face %d: A: %d B: %d C: %d", &n, &a, &b, &c) == 4) {
      // A corner that names no vertex would read outside the table.
      if (n < 0 || n >= F || a < 0 || a >= V || b < 0 || b >= V || c < 0 || c >= V) {
        Fail("Bad face definition");
        return false;
      }
      faces[size_t(n)] = {a, b, c, 0};
      ++faceLines;
      lastFace = n;
    } else if (sscanf(line, "Smoothing: %d", &n) == 1) {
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
    if (lastFace >= 0 && sscanf(line, "Smoothing: %d", &n) == 1) faces[size_t(lastFace)].smoothing = n;
  }
  return true;
}

void Read3DS(LineReader& in, const char* name) {
  char line[1000];
  int V, F;
  if (!in.next(line) || sscanf(line, "Tri-mesh, Vertices: %d Faces: %d", &V, &F) != 2) return;
  Plexo_AddLodBead(Plexo_AddSubObject(name));
  if (errorText || (V == 0 && F == 0)) return;
  // Every vertex and face takes a line, so larger counts cannot be in the file.
  if (V < 0 || F < 0 || V > in.bytesLeft() || F > in.bytesLeft()) {
    Fail("Unexpected end of file");
    return;
  }
  std::vector<real> vertices(static_cast<size_t>(V) * 3);
  std::vector<Face> faces(static_cast<size_t>(F));
  if (!ReadMesh(in, vertices, faces)) return;
  for (const Face& face : faces) {
    MPolygonBeadPtr beads = nullptr;
    for (int corner : {face.a, face.b, face.c})
      Plexo_AddPolygonBead(&beads, &vertices[size_t(corner) * 3], nullptr);
    MPolygonPtr p = Plexo_AddPolygon(beads, nullptr);
    p->Lighting = Smooth;
    p->LightGroup = face.smoothing;
  }
}

}  // namespace

void DoConversion(const char* source, const char* target, const char* objectName,
                  ConversionErrorCallback errorCallback) {
  StartImportModel(objectName, "Lod 1");
  errorText = nullptr;
  FILE* f = OpenForeignFile(source, "r", "Couldn't open input file!", errorCallback);
  if (!f) return;
  LineReader in(f);
  bool found = false;
  char line[1000], name[1000];
  while (in.next(line)) {
    if (sscanf(line, "Named object: %999s", name) != 1) continue;
    found = true;
    Read3DS(in, name);
  }
  fclose(f);
  if (!found) {
    errorCallback("Nothing found in file....\n");
  } else if (errorText) {
    std::string text = std::string("Error in file:\n\n") + errorText;
    errorCallback(text.c_str());
  } else {
    WriteModel(target, errorCallback);
  }
}
