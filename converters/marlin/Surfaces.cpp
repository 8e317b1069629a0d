// The SRFS chunk (how many surfaces there are) and the SURF chunks (what each
// surface looks like: colour, diffuse, specular, luminosity, transparency,
// glossiness and smoothing angle).
#include <algorithm>
#include <cstdint>

#include "ChunkReader.h"
#include "MarlinState.h"

namespace marlin {

void read_srfs(ChunkReader& chunk) {
  int count = 0;
  bool inName = false;
  while (!chunk.atEnd()) {
    bool nul = chunk.u8() == 0;
    if (!nul && !inName) count++;
    inName = !nul;
  }
  // A second SRFS chunk replaces the first, and the polygons sorted by it.
  releaseSurfaces();
  releaseShapes();
  nSrfs = count;
  snames.assign(nSrfs, SbName());
  shapehints.assign(nSrfs, nullptr);
  materials.assign(nSrfs, nullptr);
  for (int s = 0; s < nSrfs; s++) {
    shapehints[s] = new SoShapeHints;
    shapehints[s]->ref();
    materials[s] = new SoMaterial;
    materials[s]->ref();
  }
}

// The surface's name up to its NUL, reduced to the characters a node name may
// hold; the name and its NUL are padded to an even length.
static std::string readName(ChunkReader& chunk) {
  std::string name;
  size_t start = chunk.position();
  for (char c = static_cast<char>(chunk.u8()); c != '\0'; c = static_cast<char>(chunk.u8())) {
    bool allowed = name.empty() ? SbName::isIdentStartChar(c) : SbName::isIdentChar(c);
    if (allowed) name += c;
  }
  if ((chunk.position() - start) % 2 != 0 && !chunk.atEnd()) chunk.skip(1);
  return name;
}

struct SurfaceValues {
  float colour[3] = {200 / 255.0f, 200 / 255.0f, 200 / 255.0f};
  float diffuse = 0.4f;
  float specular = 0;
  float luminosity = 0;
  float transparency = 0;
  float glossiness = 0;
  float smoothingAngle = 0;
};

// The levels DIFF, SPEC, LUMI and TRAN are fixed-point fractions where
// 256 is the whole: read on that scale and kept within 0..1, so that a
// full level of a full colour stays a colour.
static float level(ChunkReader& data) { return std::min(data.u16() / 256.0f, 1.0f); }

static void readValue(const std::string& id, ChunkReader& data, SurfaceValues& v) {
  if (id == "COLR") {
    for (float& c : v.colour) c = data.u8() / 255.0f;
  } else if (id == "DIFF") {
    v.diffuse = level(data);
  } else if (id == "SPEC") {
    v.specular = level(data);
  } else if (id == "LUMI") {
    v.luminosity = level(data);
  } else if (id == "TRAN") {
    v.transparency = level(data);
  } else if (id == "GLOS") {
    v.glossiness = data.u16() / 1025.0f;
  } else if (id == "SMAN") {
    v.smoothingAngle = data.f32();
  }
}

void read_surf(ChunkReader& chunk) {
  if (nSrfs == 0) error("SURF chunk before the SRFS chunk");
  if (scnt >= nSrfs) error(format("More SURF chunks than surface names (%d)", nSrfs));

  std::string name = readName(chunk);
  SurfaceValues v;
  while (!chunk.atEnd()) {
    std::string id;
    for (int i = 0; i < 4; i++) id += static_cast<char>(chunk.u8());
    uint16_t length = chunk.u16();
    ChunkReader data = chunk.sub(id, length);
    readValue(id, data, v);
  }

  snames[scnt] = SbName(name.c_str());
  SoShapeHints* hints = shapehints[scnt];
  // LightWave's faces are clockwise seen from the front; with z mirrored
  // they are counter-clockwise.
  hints->vertexOrdering = SoShapeHints::COUNTERCLOCKWISE;
  hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
  hints->creaseAngle = v.smoothingAngle;
  SbColor colour(v.colour);
  SoMaterial* material = materials[scnt];
  material->diffuseColor = colour * v.diffuse;
  material->specularColor = colour * v.specular;
  material->emissiveColor = colour * v.luminosity;
  material->shininess = v.glossiness;
  material->transparency = v.transparency;
  scnt++;
}

}  // namespace marlin
