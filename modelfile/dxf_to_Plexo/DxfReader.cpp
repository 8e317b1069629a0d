// The faces of an ASCII DXF drawing into a model file: 3DFACE, SOLID and
// TRACE entities, polylines, polygon meshes and polyface meshes, with block
// insertions expanded. Each layer becomes a sub object, each colour number
// 0 to 9 one of ten fixed materials; coordinates are taken unchanged.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ConverterShell.h"
#include "PlexoFileIO.h"
#include "PlexoMatrix.h"
#include "tv_grouplines.h"
#include "tv_textscan.h"

const char* const FileExtension = "dxf";
const char* const Description = "DXF";
const bool ConvertEveryArgument = false;

namespace {

// Nested insertions deeper than this, or more block polygons than this in
// all, are a damaged drawing rather than a model.
constexpr int MaxInsertDepth = 64;
constexpr long MaxInsertedPolygons = 20000000;

// The drawing, read whole, and where the next line starts.
tvtext::FileText text;
const char* at = nullptr;

// The group last read, and a push-back flag that returns it once more.
int groupCode = 0;
char groupValue[2048];
bool pushedBack = false;
bool endOfFile = false;

// The group store: values of the last groups read, by group code.
real reals[60];
int32_t ints[80];
int colour = -1;

const char* errorText = nullptr;
int errorLine = 0, errorGroup = 0;  // the value line that is no number, and its group code
long polygonsAdded = 0;
long entitiesRead = 0;  // of every kind, to tell an empty drawing from one without faces
long insertedPolygons = 0;
bool blockMode = false;

struct Layer {
  std::string name;
  MSubObjectPtr subObject;
};
std::vector<Layer> layers;
std::unordered_map<std::string, size_t> layerByName;
int currentLayer = -1;

struct BlockPolygon {
  int colour;
  std::vector<real> points;
};
struct Insertion {
  std::string name;
  real rotation, x, y, z, sx, sy, sz;
};
struct Block {
  std::string name;
  std::vector<BlockPolygon> polygons;  // in file order; used most recent first
  std::vector<Insertion> insertions;
};
std::vector<Block*> blocks;
std::unordered_map<std::string, Block*> blockByName;  // the latest of a name
Block* currentBlock = nullptr;

enum class Mode { None, Polyline, Polyface };
Mode mode = Mode::None;
std::vector<real> vertices;   // polyline vertices, three floats each
int meshM = 0, meshN = 0;
bool meshFlag = false;
std::vector<real> faceTable;  // polyface vertex records
std::vector<real> corners;    // the polygon being made, kept to save allocations
size_t faceTableSize = 0;     // the declared count

MMaterialPtr materials[10];

void GenerateDXFMaterials() {
  static const char* const names[10] = {"Black", "Red",     "Yellow",    "Green",     "Cyan",
                                        "Blue",  "Magenta", "White",     "Dark grey", "Light grey"};
  static const int mask[10] = {7, 1, 3, 2, 6, 4, 5, 7, 7, 7};
  for (int i = 0; i < 10; ++i) {
    real ambient = i < 7 ? 0.3f : i == 7 ? 1.0f : i == 8 ? 0.1f : 0.5f;
    real diffuse = i < 7 ? 0.5f : i == 7 ? 1.0f : i == 8 ? 0.3f : 0.6f;
    MMaterialPtr m = Plexo_AddMaterial(names[i]);
    for (int channel = 0; channel < 3; ++channel) {
      bool on = mask[i] & (1 << channel);
      m->Ambient[channel] = on ? ambient : 0;
      m->Diffuse[channel] = on ? diffuse : 0.1f;
    }
    materials[i] = m;
  }
}

void ResetStore() {
  colour = -1;
  for (int i = 30; i < 40; ++i) reals[i] = 0;
  for (int i = 70; i < 80; ++i) ints[i] = -1;
}

// Lines are read as a stream reads them into a buffer of LineBuffer bytes:
// a piece ends just past its newline, or LineBuffer - 1 bytes on in a longer
// line, or at the file's end.
constexpr size_t LineBuffer = tvtext::kLinePiece + 1;

const char* PieceLimit(const char* from) {
  return from + std::min<size_t>(LineBuffer - 1, size_t(text.end() - from));
}

// The end of the piece that starts at `from`, when [from, known) holds no
// newline.
const char* PieceEnd(const char* from, const char* known) {
  const char* limit = PieceLimit(from);
  // Group lines are short: a plain loop finds their end sooner than memchr.
  const char* last = std::min(limit, known + 32);
  const char* p = known;
  while (p < last && *p != '\n') ++p;
  if (p < last) return p + 1;
  if (p >= limit) return limit;
  const void* newline = memchr(p, '\n', size_t(limit - p));
  return newline ? static_cast<const char*>(newline) + 1 : limit;
}

// The group code as " %d" scans the piece at `at`: the long that strtol
// gives, cut to an int; `stop` is where its digits end.
bool ScanCode(const char** stop) {
  const char* limit = PieceLimit(at);
  const char* s = at;
  while (s < limit && *s != '\n' && tvtext::isSpace(*s)) ++s;
  if (s == limit || *s == '\n') return false;
  long code = tvtext::scanLong(s, stop);
  if (*stop == s) return false;
  if (*stop > limit) {
    // The digits run on past a piece cut from a longer line: only the
    // piece's own count.
    char cut[LineBuffer];
    memcpy(cut, s, size_t(limit - s));
    cut[limit - s] = 0;
    const char* end;
    code = tvtext::scanLong(cut, &end);
    if (end == cut) return false;
    *stop = limit;
  }
  groupCode = int32_t(code);
  return true;
}

// The common group in one pass (see splitPlainGroup). False, with nothing
// changed, for anything else.
bool ReadPlainGroup() {
  tvtext::GroupLines group;
  const char* next = tvtext::splitPlainGroup(at, text.end(), &group);
  if (!next) return false;
  groupCode = group.code;
  const char* value = group.value;
  size_t length = size_t(group.valueEnd - value);
  // Values are short: one fixed copy of 16 bytes takes most of them whole.
  if (length < 16 && text.end() - value >= 16)
    memcpy(groupValue, value, 16);
  else
    memcpy(groupValue, value, length);
  groupValue[length] = 0;
  at = next;
  return true;
}

// One group; false at the end of the file (or a line that is no group).
bool ReadGroup() {
  if (pushedBack) {
    pushedBack = false;
    return true;
  }
  if (endOfFile) return false;
  if (ReadPlainGroup()) return true;
  const char* stop;
  if (at >= text.end() || !ScanCode(&stop) || (at = PieceEnd(at, stop)) >= text.end()) {
    endOfFile = true;
    return false;
  }
  // The value ends at its first control character (the newline at the latest).
  const char* limit = PieceLimit(at);
  const char* p = at;
  size_t n = 0;
  for (; p < limit && static_cast<unsigned char>(*p) >= ' '; ++p) groupValue[n++] = *p;
  groupValue[n] = 0;
  at = PieceEnd(at, p);
  return true;
}

void PushBack() { pushedBack = true; }

// A value that should be a number is not: the file is refused, naming the
// line of the value (the last line read).
void NotANumber() {
  errorText = "Bad file";
  const char* end = at;
  if (end > text.begin() && end[-1] == '\n') --end;
  errorLine = 1 + int(std::count(text.begin(), end, '\n'));
  errorGroup = groupCode;
}

bool ReadReal(real* value) {
  const char* end;
  real v;
  if (!tvtext::scanPlainDecimal(groupValue, &end, &v)) v = tvtext::scanFloat(groupValue, &end);
  if (end != groupValue) {
    *value = v;
    return true;
  }
  NotANumber();
  return false;
}

bool ReadInt(int32_t* value) {
  const char* end;
  long v = tvtext::scanLong(groupValue, &end);
  if (end != groupValue) {
    *value = int32_t(v);
    return true;
  }
  NotANumber();
  return false;
}

void StoreGroup() {
  int c = groupCode;
  if ((c >= 10 && c <= 36) || (c >= 40 && c <= 59)) {
    ReadReal(&reals[c]);
  } else if (c == 38) {
    real elevation;
    if (ReadReal(&elevation))
      for (int i = 30; i < 40; ++i) reals[i] = elevation;
  } else if (c >= 70 && c <= 79) {
    ReadInt(&ints[c]);
  } else if (c == 62) {
    ReadInt(&colour);
  }
}

void MakeLayer(const std::string& name) {
  MSubObjectPtr s = Plexo_AddSubObject(name.c_str());
  Plexo_AddLodBead(s);
  layers.push_back({name, s});
  layerByName.emplace(name, layers.size() - 1);
  currentLayer = int(layers.size() - 1);
}

void SetLayer(const std::string& name) {
  if (blockMode) return;
  if (currentLayer < 0) {
    MakeLayer(name);
  } else if (name != layers[size_t(currentLayer)].name) {
    auto found = layerByName.find(name);
    if (found == layerByName.end()) {
      MakeLayer(name);
    } else {
      currentLayer = int(found->second);
      Plexo_SetObject(nullptr, layers[found->second].subObject);
    }
  }
}

// `points` without a corner that repeats the one before it, nor a last one
// that repeats the first: exporters write triangles as faces of four
// corners, repeating any one of them.
const std::vector<real>& DistinctCorners(const std::vector<real>& points) {
  static std::vector<real> kept;
  size_t n = points.size() / 3;
  auto same = [](const real* a, const real* b) { return std::equal(a, a + 3, b); };
  bool repeats = n > 1 && same(&points[0], &points[(n - 1) * 3]);
  for (size_t i = 1; i < n && !repeats; ++i) repeats = same(&points[i * 3], &points[(i - 1) * 3]);
  if (!repeats) return points;
  kept.assign(points.begin(), points.begin() + 3);
  for (size_t i = 1; i < n; ++i)
    if (!same(&points[i * 3], &kept[kept.size() - 3])) kept.insert(kept.end(), &points[i * 3], &points[i * 3] + 3);
  while (kept.size() > 3 && same(&kept[0], &kept[kept.size() - 3])) kept.resize(kept.size() - 3);
  return kept;
}

// Adds a polygon of `points` (three floats each) with a colour number.
void AddPolygon(const std::vector<real>& given, int colourNumber) {
  const std::vector<real>& points = DistinctCorners(given);
  size_t n = points.size() / 3;
  if (blockMode) {
    if (currentBlock && n >= 3 && n <= 199) currentBlock->polygons.push_back({colourNumber, points});
    return;
  }
  if (n < 3) return;
  if (currentLayer < 0) MakeLayer("Default");
  MMaterialPtr m = colourNumber >= 0 && colourNumber <= 9 ? materials[colourNumber] : nullptr;
  Plexo_AddPackedPolygon(points.data(), int(n), m, Lit, 0);
  ++polygonsAdded;
}

// Reads an entity's groups up to the next group 0, which is pushed back.
// `onGroup` sees the groups it wants first; the others go to the store.
template <typename Fn>
void ReadEntity(Fn onGroup) {
  while (!errorText && ReadGroup()) {
    if (groupCode == 0) {
      PushBack();
      return;
    }
    if (!onGroup()) StoreGroup();
  }
}

bool LayerGroup() {
  if (groupCode != 8) return false;
  SetLayer(groupValue);
  return true;
}

void Point(int index, std::vector<real>& points) {
  points.push_back(reals[10 + index]);
  points.push_back(reals[20 + index]);
  points.push_back(reals[30 + index]);
}

void FaceHandler(bool outlineOrder) {
  ReadEntity(LayerGroup);
  if (errorText) return;
  bool triangle = reals[13] == reals[12] && reals[23] == reals[22] && reals[33] == reals[32];
  std::vector<real>& points = corners;
  points.clear();
  Point(0, points);
  Point(1, points);
  // SOLID and TRACE list their corners so that the outline runs 1, 2, 4, 3.
  if (outlineOrder && !triangle) {
    Point(3, points);
    Point(2, points);
  } else {
    Point(2, points);
    if (!triangle) Point(3, points);
  }
  AddPolygon(points, colour);
}

void PolylineHandler() {
  ReadEntity(LayerGroup);
  if (errorText || ints[70] <= 0) return;
  if (ints[70] & 64) {
    if (ints[71] > 0) {
      faceTable.clear();
      faceTableSize = size_t(ints[71]);
      mode = Mode::Polyface;
    }
  } else {
    meshM = ints[71];
    meshN = ints[72];
    meshFlag = meshM > 0 && meshN > 0;
    vertices.clear();
    mode = Mode::Polyline;
  }
}

void VertexHandler() {
  // A face record names its corners in groups 71 to 74; a group it leaves
  // out is no corner, whatever the record before it held.
  for (int code = 71; code <= 74; ++code) ints[code] = 0;
  ReadEntity([] { return false; });
  if (errorText) return;
  real point[3] = {reals[10], reals[20], reals[30]};
  if (mode == Mode::Polyface) {
    int flags = ints[70];
    if (!(flags & 128)) {
      mode = Mode::None;
    } else if (flags & 64) {
      // Vertex records beyond the declared count have nowhere to go.
      if (faceTable.size() / 3 < faceTableSize) faceTable.insert(faceTable.end(), point, point + 3);
    } else {
      // A triangle, or a quadrilateral when group 74 names a fourth corner; a
      // negative number marks the edge from that corner as hidden.
      std::vector<real>& face = corners;
      face.clear();
      int last = ints[74] != 0 ? 74 : 73;
      for (int code = 71; code <= last; ++code) {
        long number = labs(long(ints[code]));
        if (number < 1 || size_t(number) > faceTable.size() / 3) return;  // no such vertex
        face.insert(face.end(), &faceTable[size_t(number - 1) * 3], &faceTable[size_t(number - 1) * 3] + 3);
      }
      AddPolygon(face, colour);
    }
  } else if (mode == Mode::Polyline) {
    vertices.insert(vertices.end(), point, point + 3);
  }
}

void SequenceEndHandler() {
  ReadEntity([] { return false; });
  if (mode == Mode::Polyface) {
    mode = Mode::None;
    return;
  }
  if (mode != Mode::Polyline) return;
  mode = Mode::None;
  size_t count = vertices.size() / 3;
  if (errorText || count < 4) return;
  if (!meshFlag) {
    AddPolygon(vertices, colour);
  } else if (size_t(meshM) * size_t(meshN) == count) {
    auto at = [&](int j, int k) { return &vertices[(size_t(j) * size_t(meshN) + size_t(k)) * 3]; };
    for (int j = 0; j + 1 < meshM; ++j)
      for (int k = 0; k + 1 < meshN; ++k) {
        std::vector<real>& quad = corners;
        quad.clear();
        for (const real* p : {at(j, k), at(j, k + 1), at(j + 1, k + 1), at(j + 1, k)})
          quad.insert(quad.end(), p, p + 3);
        AddPolygon(quad, colour);
      }
  }
}

void BlockHandler() {
  ReadEntity([] {
    if (groupCode != 2) return false;
    if (blockMode) {
      currentBlock = new Block{groupValue, {}, {}};
      blocks.push_back(currentBlock);
      blockByName[currentBlock->name] = currentBlock;
    }
    return true;
  });
}

// Places the block's polygons, then its nested insertions, through the
// placement S R T parent. A block met again inside its own expansion is a
// damaged drawing.
void InsertBlock(const Insertion& at, const MMatrix parent, std::unordered_set<Block*>& open) {
  auto found = blockByName.find(at.name);
  if (found == blockByName.end() || errorText) return;
  Block* block = found->second;
  if (open.count(block) || open.size() >= size_t(MaxInsertDepth)) {
    errorText = "Bad file";
    return;
  }
  MMatrix m, step;
  ScaleMatrix(m, at.sx, at.sy, at.sz);
  RotMatrix(step, at.rotation);
  MultMatrix(m, step, m);
  TranslationMatrix(step, at.x, at.y, at.z);
  MultMatrix(m, step, m);
  MultMatrix(m, parent, m);
  open.insert(block);
  for (auto p = block->polygons.rbegin(); p != block->polygons.rend() && !errorText; ++p) {
    if (++insertedPolygons > MaxInsertedPolygons) {
      errorText = "Bad file";
      break;
    }
    std::vector<real> points(p->points.size());
    for (size_t i = 0; i < points.size(); i += 3) TransformCoordinate(&p->points[i], m, &points[i]);
    AddPolygon(points, p->colour);
  }
  for (auto i = block->insertions.rbegin(); i != block->insertions.rend() && !errorText; ++i)
    InsertBlock(*i, m, open);
  open.erase(block);
}

void InsertHandler() {
  reals[50] = 0;
  reals[41] = reals[42] = reals[43] = 1;
  std::string name;
  bool named = false;
  ReadEntity([&] {
    if (groupCode == 2) {
      name = groupValue;
      named = true;
      return true;
    }
    return LayerGroup();
  });
  if (errorText || !named) return;
  Insertion at{name, reals[50], reals[10], reals[20], reals[30], reals[41], reals[42], reals[43]};
  if (blockMode) {
    if (currentBlock) currentBlock->insertions.push_back(at);
    return;
  }
  MMatrix identity;
  IdentityMatrix(identity);
  std::unordered_set<Block*> open;
  InsertBlock(at, identity, open);
}

enum class Entity { Other, End, Outline, Face, Polyline, Vertex, SequenceEnd, Block, Insert };

// The entity a group 0 value names: the first of these names found in it.
// No name holds an earlier one, so a value that is just a name is found by
// comparing whole values first.
const struct {
  const char* name;
  Entity entity;
} kEntities[] = {{"ENDSEC", Entity::End},     {"EOF", Entity::End},          {"TRACE", Entity::Outline},
                 {"SOLID", Entity::Outline},  {"3DFACE", Entity::Face},      {"POLYLINE", Entity::Polyline},
                 {"VERTEX", Entity::Vertex},  {"SEQEND", Entity::SequenceEnd}, {"BLOCK", Entity::Block},
                 {"INSERT", Entity::Insert}};

Entity EntityNamed(const char* value) {
  for (const auto& e : kEntities)
    if (strcmp(value, e.name) == 0) return e.entity;
  for (const auto& e : kEntities)
    if (strstr(value, e.name)) return e.entity;
  return Entity::Other;
}

void ReadSection(bool blocks) {
  blockMode = blocks;
  ResetStore();
  while (ReadGroup()) {
    if (groupCode != 0) continue;
    Entity entity = EntityNamed(groupValue);
    if (entity == Entity::End) return;
    if (errorText) continue;  // scan on to the end without reading entities
    ++entitiesRead;
    switch (entity) {
      case Entity::Outline:
        FaceHandler(true);
        ResetStore();
        break;
      case Entity::Face:
        FaceHandler(false);
        ResetStore();
        break;
      case Entity::Polyline: PolylineHandler(); break;
      case Entity::Vertex: VertexHandler(); break;
      case Entity::SequenceEnd:
        SequenceEndHandler();
        ResetStore();
        break;
      case Entity::Block: BlockHandler(); break;
      case Entity::Insert: InsertHandler(); break;
      default: break;
    }
  }
}

// Every conversion starts from nothing: a converter may run several.
// The blocks are needed only while the drawing is read.
void FreeBlocks() {
  for (Block* b : blocks) delete b;
  blocks.clear();
  blockByName.clear();
  currentBlock = nullptr;
}

void ResetReader() {
  groupCode = 0;
  pushedBack = endOfFile = false;
  std::fill(std::begin(reals), std::end(reals), real(0));
  std::fill(std::begin(ints), std::end(ints), 0);
  colour = -1;
  errorText = nullptr;
  errorLine = errorGroup = 0;
  polygonsAdded = insertedPolygons = entitiesRead = 0;
  blockMode = false;
  layers.clear();
  layerByName.clear();
  currentLayer = -1;
  FreeBlocks();
  mode = Mode::None;
  vertices.clear();
  meshM = meshN = 0;
  meshFlag = false;
  faceTable.clear();
  faceTableSize = 0;
}

void ReadDxf() {
  ResetReader();
  while (ReadGroup()) {
    if (groupCode != 0 || !strstr(groupValue, "SECTION")) continue;
    if (!ReadGroup()) return;
    if (groupCode == 2 && strstr(groupValue, "BLOCKS"))
      ReadSection(true);
    else if (groupCode == 2 && strstr(groupValue, "ENTITIES"))
      ReadSection(false);
  }
}

}  // namespace

void DoConversion(const char* source, const char* target, const char* objectName,
                  ConversionErrorCallback errorCallback) {
  StartImportModel(objectName);
  GenerateDXFMaterials();
  pushedBack = endOfFile = false;
  if (!text.readShared(source)) {
    ReportOpenFailure("Couldn't open input file!", errorCallback);
    return;
  }
  at = tvtext::afterByteOrderMark(text.begin(), text.end());
  static const char kBinarySentinel[] = "AutoCAD Binary DXF";
  bool binary = text.size() >= sizeof kBinarySentinel - 1 &&
                memcmp(text.begin(), kBinarySentinel, sizeof kBinarySentinel - 1) == 0;
  if (binary)
    ResetReader();
  else
    ReadDxf();
  FreeBlocks();
  text.release();
  // Nothing became a polygon: said with the reason (a value that is no
  // number is said first, with its line).
  if (polygonsAdded == 0 && errorLine == 0)
    errorText = binary ? "Empty file: binary DXF is not read, only ASCII DXF"
                : entitiesRead > 0 ? "Empty file: the drawing holds no faces (3DFACE, SOLID, TRACE, polyline or mesh), "
                                     "and a model holds polygons only"
                                   : "Empty file";
  if (errorText && errorLine > 0) {
    std::string message = std::string(errorText) + ": " + source + ":" + std::to_string(errorLine) +
                          ": group " + std::to_string(errorGroup) + " holds no number";
    errorCallback(message.c_str());
  } else if (errorText)
    errorCallback(errorText);
  else
    WriteModel(target, errorCallback);
}
