// A model file into an OpenFlight database of the early integer-coordinate
// revision (6): header, colour and material tables, texture palette, then
// groups, levels of detail, objects, faces and vertices. Coordinates are
// moved into scene space by each placement, scaled by a power of two and
// stored as integers.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "ConverterShell.h"
#include "FltRecords.h"
#include "PlexoFileIO.h"
#include "TextureAttributes.h"

const char* const FileExtension = "flt";
const char* const Description = "MultiGen  .flt";
const bool ConvertEveryArgument = false;

namespace {

FILE* out = nullptr;
// Set by WriteFltHeader from the extents below and then applied to coordinates, switch distances
// and level centres, so the header has to be written before the data.
real VertexScale = 1;
real FileMin[3], FileMax[3];
int NoGroups = 0, NoLods = 0, NoObjects = 0, NoPolygons = 0;
int PolygonCount = 0;
MMatrix Identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

void Transform(const real* p, const MMatrix m, real* r) {
  for (int j = 0; j < 3; ++j) r[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
}

void Rotate(const real* p, const MMatrix m, real* r) {
  for (int j = 0; j < 3; ++j) r[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j];
}

// A zero vector is left as it is, which avoids a division by zero.
void Normalise(real* v) {
  real length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length != 0)
    for (int k = 0; k < 3; ++k) v[k] /= length;
}

// The levels of detail of an object; one without any shows all its sub
// objects as if in one level.
std::vector<std::vector<MSubObjectPtr>> Levels(PlexoObjectPtr o) {
  std::vector<std::vector<MSubObjectPtr>> levels;
  for (MLodPtr l = o->FirstLod; l; l = l->Next) {
    levels.emplace_back();
    for (MLodBeadPtr b = l->FirstBead; b; b = b->Next)
      if (b->SubObject) levels.back().push_back(b->SubObject);
  }
  if (levels.empty()) {
    levels.emplace_back();
    for (MSubObjectPtr s = o->FirstSubObject; s; s = s->Next) levels.back().push_back(s);
  }
  return levels;
}

// Down leads to the next branch on the same level and Across to the first child, so the loop walks
// siblings and the recursion goes deeper.
bool AnyObjectsInScene(MBranchPtr b) {
  for (; b; b = b->Down)
    if (b->Obj || AnyObjectsInScene(b->Across)) return true;
  return false;
}

// Extents are taken after the placement, in the space the vertices are written in. A sub object
// shown in two levels counts twice, because WriteObject also writes it twice.
void SussObjectDimensions(PlexoObjectPtr o, const MMatrix m) {
  for (const auto& level : Levels(o))
    for (MSubObjectPtr s : level) {
      ++NoObjects;
      for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) {
        ++NoPolygons;
        for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) {
          real t[3];
          Transform(b->Coordinate, m, t);
          for (int k = 0; k < 3; ++k) {
            FileMin[k] = std::min(FileMin[k], t[k]);
            FileMax[k] = std::max(FileMax[k], t[k]);
          }
        }
      }
    }
}

void DimensionSusser(MBranchPtr b) {
  for (; b; b = b->Down) {
    DimensionSusser(b->Across);
    if (b->Obj) SussObjectDimensions(b->Obj, b->Trans);
  }
}

// The extents start inside out, so the first corner replaces both ends. A scene with objects is
// measured by its placements; otherwise the model's object list is measured unmoved, the same
// choice WriteData makes. False means that no polygon was found.
bool SussFileDimensions() {
  for (int k = 0; k < 3; ++k) {
    FileMin[k] = 1e30f;
    FileMax[k] = -1e30f;
  }
  NoGroups = NoLods = NoObjects = NoPolygons = 0;
  if (AnyObjectsInScene(CurrentPlexoFile->Scene)) {
    DimensionSusser(CurrentPlexoFile->Scene);
  } else {
    for (PlexoObjectPtr o = CurrentPlexoFile->FirstObject; o; o = o->Next) SussObjectDimensions(o, Identity);
  }
  return NoPolygons > 0;
}

void WriteFltHeader() {
  VertexScale = 1;
  real extent = 0;
  for (int k = 0; k < 3; ++k) extent = std::max({extent, std::fabs(FileMin[k]), std::fabs(FileMax[k])});
  // Doubling stops at an extent of 1e9 or a scale of 32768. An extent of 10 reaches the full
  // 32768, while 5e8 is doubled once and gets 2. A doubled extent stays below 2e9, so scaled
  // coordinates fit 32 bits; one that starts at 1e9 or more keeps scale 1 and relies on ToInt to
  // hold it in range.
  if (extent != 0)
    while (extent < 1e9f && VertexScale < 32768) {
      extent *= 2;
      VertexScale *= 2;
    }
  FltRecord r(1, 320);
  r.putText(4, "Plexo!", 8);
  r.put32(12, 6);
  r.put32(16, 1);
  time_t now = time(nullptr);
  char date[32] = {};
  struct tm local;
  localtime_r(&now, &local);
  strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y\n", &local);
  r.putText(20, date, 32);
  r.put16(56, NoObjects);
  r.put16(58, NoPolygons);
  // The scale is stored negated, and -32768 just fits a signed 16-bit field where +32768 would
  // not.
  r.put16(60, extent != 0 ? -int(VertexScale) : 0);
  r.put32(64, 1);
  r.write(out);
}

void WriteFltMaterials() {
  FltRecord colours(32, 532);
  // The two loops fill adjoining tables of three 16-bit values per entry: 32 entries from byte 4
  // to 196, then 56 up to 532, the end of the record.
  for (int i = 0; i < 32; ++i)
    for (int c = 0; c < 3; ++c) colours.put16(4 + size_t(i * 6 + c * 2), i < 28 ? 255 : 0);
  for (int i = 0; i < 56; ++i)
    for (int c = 0; c < 3; ++c) colours.put16(196 + size_t(i * 6 + c * 2), 255);
  colours.write(out);
  FltRecord materials(66, 11780);
  int n = 0;
  // Numbers the materials from 0 in list order, and WritePolygon later refers to them by this Id,
  // so the table must come before the faces. A slot takes 184 bytes and 4 + 64 * 184 is 11780, the
  // whole record; unused slots stay zero.
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m && n < 64; m = m->Next, ++n) {
    m->Id = n;
    size_t at = 4 + size_t(n) * 184;
    const real* values[] = {m->Ambient, m->Diffuse, m->Specular, m->Emissive};
    for (int v = 0; v < 4; ++v)
      for (int c = 0; c < 3; ++c) materials.putFloat(at + size_t(v * 12 + c * 4), values[v][c]);
    materials.putFloat(at + 48, m->Shine);
    materials.putFloat(at + 52, m->Alpha);
  }
  materials.write(out);
}

void WriteTextureRefs() {
  int number = 0;
  for (MTexturePtr t = CurrentPlexoFile->FirstTexture; t; t = t->Next) {
    // Texture numbers start at 1 and are stored here for the faces written later, which use -1 for
    // no texture.
    t->Id = ++number;
    std::string path = t->File ? t->File : "";
    // Names that don't start with a slash are taken relative to Plexo_FilePath.
    if (path.empty() || path[0] != '/') path = std::string(Plexo_FilePath) + "/" + path;
    // This needs the full path to find the image, so it comes before the path may be cut to its
    // last part.
    CreateAttributeFile(t, path.c_str());
    if (path.size() >= 80) {
      printf("Couldn't write texture reference: %s\n", path.c_str());
      printf("Because the flt file format only allows\n");
      printf("80 characters in a texture file name.\n");
      size_t slash = path.rfind('/');
      if (slash != std::string::npos) path = path.substr(slash + 1);
      printf("Texture reference written as: %s\n", path.c_str());
    }
    FltRecord r(64, 96);
    r.putText(4, path, 80);
    r.put32(84, number);
    r.write(out);
  }
}

// These records are nothing but opcode and length. A push opens a nested level that the matching
// pop must close, so each caller writes them in pairs.
void Level(int opcode) { FltRecord(opcode, 4).write(out); }
void WritePush() { Level(10); }
void WritePop() { Level(11); }
void WritePolygonPush() { Level(19); }
void WritePolygonPop() { Level(20); }

void WriteGroup(const char* name) {
  FltRecord r(2, 80);
  r.putName(4, name ? name : "Unnamed");
  r.write(out);
}

// The matrix may scale as well as turn, so the normal is brought back to length 1 after rotation.
// It is stored as a fraction of 2 to the 30th: a component of 1 becomes 1073741824 and 0.5 becomes
// 536870912.
void WriteVertexNormal(FltRecord& r, const real* normal, const MMatrix m) {
  real n[3];
  Rotate(normal, m, n);
  Normalise(n);
  for (int k = 0; k < 3; ++k) r.put32(20 + size_t(k) * 4, ToInt(double(n[k]) * 1073741824.0));
}

// Writes the face, its vertices between push and pop, then any child polygons as subfaces in a
// pair of their own. Flag 1 makes a face untextured even if it has a texture, which also shortens
// its vertex records from 40 to 32 bytes. A face takes its number before its children do, so names
// follow file order.
void WritePolygon(MPolygonPtr p, const MMatrix m) {
  bool textured = p->Texture && !(p->Flags & 1);
  bool smooth = p->Lighting == Smooth;
  FltRecord face(5, 40);
  face.putText(4, "p" + std::to_string(PolygonCount++), 7);
  face.put16(20, 127);
  face.put16(28, textured ? p->Texture->Id : -1);
  // The texture material counts only on a textured face; otherwise, or if it is null, the normal
  // material is used, and without either the face refers to material 0.
  MMaterialPtr material = textured && p->TextureMaterial ? p->TextureMaterial : p->NormalMaterial;
  face.put16(30, material ? material->Id : 0);
  face.write(out);
  WritePush();
  for (MPolygonBeadPtr b = p->FirstBead; b; b = b->Next) {
    FltRecord v(9, textured ? 40 : 32);
    real t[3];
    Transform(b->Coordinate, m, t);
    for (int k = 0; k < 3; ++k) v.put32(4 + size_t(k) * 4, ToInt(double(t[k]) * VertexScale));
    v.put16(16, smooth ? 0 : -1);
    // A smooth face gives each corner its own normal, any other face repeats the polygon's normal.
    WriteVertexNormal(v, smooth ? b->Normal : p->Normal, m);
    if (textured) {
      v.putFloat(32, b->TextureCoord[0]);
      v.putFloat(36, b->TextureCoord[1]);
    }
    v.write(out);
  }
  WritePop();
  if (p->Child) {
    WritePolygonPush();
    for (MPolygonPtr c = p->Child; c; c = c->Next) WritePolygon(c, m);
    WritePolygonPop();
  }
}

void WriteSubObject(MSubObjectPtr s, const MMatrix m) {
  FltRecord r(4, 88);
  r.putName(4, s->Name);
  r.write(out);
  // A sub object without polygons is written as a bare record, with no empty push and pop after
  // it.
  if (!s->FirstPolygon) return;
  WritePush();
  for (MPolygonPtr p = s->FirstPolygon; p; p = p->Next) WritePolygon(p, m);
  WritePop();
}

void WriteObject(PlexoObjectPtr o, const MMatrix m) {
  WriteGroup(o->Name);
  WritePush();
  auto levels = Levels(o);
  // Two or more levels can only come from the object's own list, since Levels makes up just one
  // when the list is empty. Levels keeps one entry per list item, even an empty one, so l can
  // advance in step with the loop.
  if (levels.size() >= 2) {
    int32_t previous = 0;
    MLodPtr l = o->FirstLod;
    for (const auto& level : levels) {
      FltRecord r(3, 84);
      r.putName(4, l->Name);
      int32_t distance = ToInt(double(l->SwitchOut) * VertexScale);
      r.put32(12, distance);
      // A level begins where the one before it ends: switch distances of 10, 50 and 200 give the
      // ranges 0 to 10, 10 to 50 and 50 to 200, times the scale.
      r.put32(16, previous);
      for (int k = 0; k < 3; ++k) r.put32(28 + size_t(k) * 4, ToInt(double(m[3][k]) * VertexScale));
      r.write(out);
      previous = distance;
      WritePush();
      for (MSubObjectPtr s : level) WriteSubObject(s, m);
      WritePop();
      l = l->Next;
    }
  } else {
    for (MSubObjectPtr s : levels.front()) WriteSubObject(s, m);
  }
  WritePop();
}

// A branch with an object becomes that object's group, one without becomes a plain group. Children
// are written between push and pop after their parent, and Down continues with the siblings.
void WriteTree(MBranchPtr b) {
  for (; b; b = b->Down) {
    if (b->Obj)
      WriteObject(b->Obj, b->Trans);
    else
      WriteGroup(b->Name);
    if (b->Across) {
      WritePush();
      WriteTree(b->Across);
      WritePop();
    }
  }
}

void WriteData() {
  PolygonCount = 0;
  WritePush();
  if (AnyObjectsInScene(CurrentPlexoFile->Scene)) {
    WriteTree(CurrentPlexoFile->Scene);
  } else {
    // Without placed objects, the model's object list goes under one made-up group with the
    // identity matrix.
    WriteGroup("Scene");
    WritePush();
    for (PlexoObjectPtr o = CurrentPlexoFile->FirstObject; o; o = o->Next) WriteObject(o, Identity);
    WritePop();
  }
  WritePop();
}

}  // namespace

void DoConversion(const char* source, const char* target, const char*,
                  ConversionErrorCallback errorCallback) {
  if (!ReadPlexo(source)) {
    errorCallback("Error in Plexo file!");
    return;
  }
  // The checks for an empty model and for too many materials run before the target is opened, so a
  // refused model leaves an existing target untouched.
  if (!SussFileDimensions()) {
    errorCallback("File empty, nothing written\n");
    return;
  }
  int materials = 0;
  for (MMaterialPtr m = CurrentPlexoFile->FirstMaterial; m; m = m->Next) ++materials;
  if (materials > 64) {
    errorCallback("File has more then 64 materials!\n");
    return;
  }
  out = OpenTarget(target, "wb", errorCallback);
  if (!out) return;
  WriteFltHeader();
  WriteFltMaterials();
  WriteTextureRefs();
  WriteData();
  FinishTarget(out, target, errorCallback);
}
